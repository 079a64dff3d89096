// The CAD export's message flows over a recording automation, and the DXF it writes on this
// system read back by an independent reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "output/cad_export.h"
#include "output/dxf_cad_automation.h"
#include "support/fake_ports.h"
#include "support/file_size_limit.h"

namespace kandrel {
namespace {

// Records every call as one line; the test decides which identifiers exist and run.
struct RecordingCad : CadAutomation {
    // Predicate behind CreateObject, which the export uses as its installed check; the default
    // answers false for every identifier, so nothing counts as installed unless a test replaces
    // it.
    std::function<bool(const std::string&)> installed = [](const std::string&) { return false; };
    // Predicate behind GetActiveObject: only an identifier it accepts yields a live application
    // handle, otherwise kNoCadObject comes back.
    std::function<bool(const std::string&)> running = [](const std::string&) { return false; };
    // Every call is appended in the order made, failed ones included, so tests can check order and
    // counts.
    std::vector<std::string> calls;
    // Label for each live handle; recorded lines start with the label of the handle they act on.
    // Looking up a handle that was never made or was already released inserts an empty label, so
    // such a use leaves this map non-empty and fails the all-released checks.
    std::map<CadHandle, std::string> open;  // handle -> what it is
    // Handles start at 1 and only grow, so none made here is 0, the value Release skips.
    CadHandle next = 1;

    // Returns the current counter value after storing its label, then advances it, so each object
    // gets a distinct handle.
    CadHandle Make(const std::string& what) {
        open[next] = what;
        return next++;
    }
    // A missing point prints as "empty", so a failed CreateTypedArray shows up in the recorded
    // AddLine line instead of vanishing.
    static std::string P(const std::optional<CadPoint>& p) {
        if (!p) return "empty";
        return FormatPoint(*p);
    }
    // Coordinates are cut to whole numbers, so 3000.0 prints as "3000" and the expected lines stay
    // short.
    static std::string FormatPoint(const CadPoint& p) {
        return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "," +
               std::to_string(int(p.z)) + ")";
    }
    CadHandle CreateObject(const std::string& id) override {
        calls.push_back("CreateObject " + id);
        return installed(id) ? Make("app " + id) : kNoCadObject;
    }
    CadHandle GetActiveObject(const std::string& id) override {
        calls.push_back("GetActiveObject " + id);
        return running(id) ? Make("app " + id) : kNoCadObject;
    }
    // The new handle is labelled with the property name alone, so calls on a model space fetched
    // through any document record as "ModelSpace.…"; only the access itself carries the parent's
    // label, e.g. "app Autocad.Application.16.ActiveDocument".
    CadHandle GetProperty(CadHandle o, const std::string& name) override {
        calls.push_back(open[o] + "." + name);
        return Make(name);
    }
    // Echoes the point back unchanged and records the element type, which the tests expect to be
    // 5.
    std::optional<CadPoint> CreateTypedArray(CadHandle u, int type, double x, double y,
                                             double z) override {
        calls.push_back(open[u] + ".CreateTypedArray " + std::to_string(type) + " " +
                        FormatPoint({x, y, z}));
        return CadPoint{x, y, z};
    }
    CadHandle AddLine(CadHandle ms, const std::optional<CadPoint>& a,
                      const std::optional<CadPoint>& b) override {
        calls.push_back(open[ms] + ".AddLine " + P(a) + " " + P(b));
        return Make("line");
    }
    CadHandle AddDimAligned(CadHandle ms, const CadPoint& a, const CadPoint& b,
                            const CadPoint& t) override {
        calls.push_back(open[ms] + ".AddDimAligned " + P(a) + " " + P(b) + " " + P(t));
        return Make("dim");
    }
    CadHandle AddText(CadHandle ms, const std::string& text, const CadPoint& at,
                      double height) override {
        calls.push_back(open[ms] + ".AddText " + text + " " + P(at) + " " +
                        std::to_string(height));
        return Make("text");
    }
    // Recorded as "label.name=value", matching the expected "dim.ScaleFactor=20" style lines.
    void SetProperty(CadHandle o, const std::string& name, int value) override {
        calls.push_back(open[o] + "." + name + "=" + std::to_string(value));
    }
    void Update(CadHandle o) override { calls.push_back(open[o] + ".Update"); }
    // Releasing drops the label without recording a call; handle 0 (nothing acquired) is ignored.
    void Release(CadHandle o) override {
        if (o) open.erase(o);
    }
    // Keeps only calls on the model space and on the dimension object, the ones that shape the
    // drawing; rfind with position 0 is a prefix test.
    std::vector<std::string> Drawing() const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("ModelSpace.", 0) == 0 || c.rfind("dim.", 0) == 0) out.push_back(c);
        return out;
    }
};

// Collects the message texts in order and requires every message to have an empty title.
std::vector<std::string> Texts(const test::FakeMessages& m) {
    std::vector<std::string> out;
    for (const auto& s : m.shown) {
        EXPECT_EQ(s.title, "");
        out.push_back(s.text);
    }
    return out;
}

TEST(CadExport, DrawsTheFigureIntoTheRunningApplication) {
    RecordingCad cad;
    // Only version 17 exists and runs, so the first installed check on 16 fails and the export
    // falls back to 17.
    cad.installed = [](const std::string& id) { return id == kCadProgId17; };
    cad.running = [](const std::string& id) { return id == kCadProgId17; };
    test::FakeMessages messages;
    ExportCadTestFigure(cad, messages);
    EXPECT_TRUE(messages.shown.empty());
    // The dimension's style properties are set and committed with Update before its text colour is
    // set and committed with a second Update.
    const std::vector<std::string> expected = {
        "ModelSpace.AddLine (0,0,0) (3000,0,0)",
        "ModelSpace.AddDimAligned (0,0,0) (3000,0,0) (500,500,0)",
        "dim.ScaleFactor=20",
        "dim.ExtensionLineOffset=4",
        "dim.ExtensionLineExtend=4",
        "dim.Arrowhead1Type=4",
        "dim.Arrowhead2Type=4",
        "dim.ArrowheadSize=3",
        "dim.PrimaryUnitsPrecision=0",
        "dim.TextGap=2",
        "dim.TextHeight=3",
        "dim.Update",
        "dim.TextColor=1",
        "dim.Update",
        std::string("ModelSpace.AddText ") + kCadTestText + " (500,500,0) 20.000000",
    };
    EXPECT_EQ(cad.Drawing(), expected);
    // The line's points come from the utility object, element type 5.
    int arrays = 0;
    // Counts the prefix matches; one typed array is made for each of the line's two end points.
    for (const std::string& c : cad.calls) arrays += c.rfind("Utility.CreateTypedArray 5 ", 0) == 0;
    EXPECT_EQ(arrays, 2);
    // The installed check tried 16 first; every acquisition fetched the application again
    // (check + fetch, 5 times), and every handle was released.
    EXPECT_EQ(cad.calls[0], "CreateObject Autocad.Application.16");
    EXPECT_EQ(cad.calls[1], "CreateObject Autocad.Application.17");
    int fetches = 0;
    for (const std::string& c : cad.calls) fetches += c == "GetActiveObject Autocad.Application.17";
    // Five acquisitions, each asking GetActiveObject twice (check, then fetch), give 10.
    EXPECT_EQ(fetches, 10);
    // Empty only if every handle made was released and no released handle was looked up again.
    EXPECT_TRUE(cad.open.empty());
}

TEST(CadExport, PrefersTheSixteenWhenBothAreRegistered) {
    RecordingCad cad;
    cad.installed = [](const std::string&) { return true; };
    cad.running = [](const std::string&) { return true; };
    test::FakeMessages messages;
    ExportCadTestFigure(cad, messages);
    EXPECT_TRUE(messages.shown.empty());
    for (const std::string& c : cad.calls) {
        // Even though 17 also answers, no call may mention it once 16 has been found.
        EXPECT_EQ(c.find("Application.17"), std::string::npos) << c;
        // Every property fetched straight from an application handle must come from version 16's.
        if (c.rfind("app ", 0) == 0) EXPECT_EQ(c.rfind("app Autocad.Application.16.", 0), 0u);
    }
    // The same 15 drawing calls as in the first test, now through version 16.
    EXPECT_EQ(cad.Drawing().size(), 15u);
}

TEST(CadExport, NotInstalledNorRunningGivesTenMessagesAndNothingElse) {
    RecordingCad cad;
    test::FakeMessages messages;
    ExportCadTestFigure(cad, messages);
    // The not-installed notice comes once, then each of the five acquisitions adds a run-first and
    // a not-running message.
    std::vector<std::string> expected = {kCadNotInstalled};
    for (int i = 0; i < 5; ++i) {
        expected.push_back(kCadRunFirst);
        expected.push_back(kCadNotRunning);
    }
    EXPECT_EQ(Texts(messages), expected);
    EXPECT_TRUE(cad.Drawing().empty());
}

TEST(CadExport, InstalledButNotRunningGivesTheFivePairsOnly) {
    RecordingCad cad;
    // Installed but never running: no not-installed notice, only the five pairs.
    cad.installed = [](const std::string& id) { return id == kCadProgId16; };
    test::FakeMessages messages;
    ExportCadTestFigure(cad, messages);
    EXPECT_EQ(messages.shown.size(), 10u);
    EXPECT_EQ(messages.shown[0].text, kCadRunFirst);
    EXPECT_TRUE(cad.Drawing().empty());
}

TEST(CadExport, RunningCheckPassesButTheFetchFails) {
    RecordingCad cad;
    cad.installed = [](const std::string&) { return true; };
    // The instance answers the check and is gone when fetched right after.
    int asked = 0;
    // Only 16 is consulted; even answers say running and odd ones say gone: ask 0 (check) true,
    // ask 1 (fetch) false, ask 2 true, and so on. Short-circuiting leaves the counter untouched
    // for other identifiers.
    cad.running = [&](const std::string& id) { return id == kCadProgId16 && asked++ % 2 == 0; };
    test::FakeMessages messages;
    ExportCadTestFigure(cad, messages);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        expected.push_back(kCadError);
        expected.push_back(kCadNotRunning);
    }
    EXPECT_EQ(Texts(messages), expected);
    EXPECT_TRUE(cad.Drawing().empty());
}

// Reads a DXF with ezdxf through the helper script and returns what it printed as JSON.
QJsonObject ReadDxf(const QString& path) {
    // The fixed interpreter path is used when present, otherwise python3 is looked up on PATH.
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const QString script =
        QDir(qEnvironmentVariable("KANDREL_SOURCE_DIR")).filePath("tests/output/read_dxf.py");
    QProcess process;
    process.start(python, {script, path});
    // A timeout or non-zero exit is recorded as a failure but the output is still parsed; invalid
    // JSON gives an empty object, so the later field checks fail rather than crash.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

TEST(DxfExport, WritesTheFigureACadReaderOpens) {
    QTemporaryDir dir;
    test::BenchFixture f;
    // A non-ASCII file name checks that the path survives the conversion to and from std::string.
    const std::string path = dir.filePath("图形.dxf").toStdString();
    f.fileDialog.answers.push_back(path);
    ExportCadDrawing(f.bench);
    // Exactly one Save dialog is requested, with the DXF filter and "dxf" as the default
    // extension.
    ASSERT_EQ(f.fileDialog.requests.size(), 1u);
    EXPECT_EQ(f.fileDialog.requests[0].mode, FileDialogRequest::Save);
    EXPECT_EQ(f.fileDialog.requests[0].filter, kDxfFilter);
    EXPECT_EQ(f.fileDialog.requests[0].defaultExtension, "dxf");
    EXPECT_TRUE(f.messages.shown.empty());

    const QJsonObject dxf = ReadDxf(QString::fromStdString(path));
    EXPECT_EQ(dxf["version"].toString(), "AC1015");
    EXPECT_EQ(dxf["audit_errors"].toInt(), 0);
    const QJsonArray entities = dxf["entities"].toArray();
    ASSERT_EQ(entities.size(), 3);

    const QJsonObject line = entities[0].toObject();
    EXPECT_EQ(line["type"].toString(), "LINE");
    EXPECT_EQ(line["start"].toArray(), (QJsonArray{0.0, 0.0, 0.0}));
    EXPECT_EQ(line["end"].toArray(), (QJsonArray{3000.0, 0.0, 0.0}));

    const QJsonObject dim = entities[1].toObject();
    EXPECT_EQ(dim["type"].toString(), "DIMENSION");
    // The low three bits of the dimension type hold the kind; higher bits are flags and are masked
    // off.
    EXPECT_EQ(dim["dimtype"].toInt() & 7, 1);  // aligned
    EXPECT_EQ(dim["defpoint2"].toArray(), (QJsonArray{0.0, 0.0, 0.0}));
    EXPECT_EQ(dim["defpoint3"].toArray(), (QJsonArray{3000.0, 0.0, 0.0}));
    EXPECT_EQ(dim["text_midpoint"].toArray(), (QJsonArray{500.0, 500.0, 0.0}));
    // The dimension line's location: the second measured point's x with the text point's y.
    EXPECT_EQ(dim["defpoint"].toArray(), (QJsonArray{3000.0, 500.0, 0.0}));
    const QJsonObject o = dim["overrides"].toObject();
    // Each override mirrors one automation property: ScaleFactor 20, the extension line offset and
    // extend 4, arrowheads 4, arrow size 3, precision 0, text gap 2, text height 3, text colour 1.
    EXPECT_EQ(o["dimscale"].toDouble(), 20);
    EXPECT_EQ(o["dimexo"].toDouble(), 4);
    EXPECT_EQ(o["dimexe"].toDouble(), 4);
    EXPECT_EQ(o["dimblk1"].toString(), "ARCHTICK");  // the reader drops the underscore
    EXPECT_EQ(o["dimblk2"].toString(), "ARCHTICK");
    EXPECT_EQ(o["dimasz"].toDouble(), 3);
    EXPECT_EQ(o["dimdec"].toInt(), 0);
    // Needed because toInt on a missing key returns 0, which would pass the check above anyway.
    EXPECT_TRUE(o.contains("dimdec"));
    EXPECT_EQ(o["dimgap"].toDouble(), 2);
    EXPECT_EQ(o["dimtxt"].toDouble(), 3);
    EXPECT_EQ(o["dimclrt"].toInt(), 1);
    // What a CAD program draws: dimension line, two extension lines, two ticks, and the
    // length in red at the text position, sized by the scaled text height.
    EXPECT_EQ(dim["block_lines"].toInt(), 5);
    const QJsonArray shown = dim["block_texts"].toArray();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].toObject()["text"].toString(), "3000");
    EXPECT_EQ(shown[0].toObject()["color"].toInt(), 1);
    // 60 is the text height 3 times the dimension scale 20.
    EXPECT_EQ(shown[0].toObject()["height"].toDouble(), 60);
    EXPECT_EQ(shown[0].toObject()["insert"].toArray(), (QJsonArray{500.0, 500.0, 0.0}));

    const QJsonObject text = entities[2].toObject();
    EXPECT_EQ(text["type"].toString(), "TEXT");
    EXPECT_EQ(text["text"].toString(), QString::fromUtf8(kCadTestText));
    EXPECT_EQ(text["height"].toDouble(), 20);
    EXPECT_EQ(text["insert"].toArray(), (QJsonArray{500.0, 500.0, 0.0}));
}

TEST(DxfExport, CancelWritesNothingAndAnUnwritablePathIsReported) {
    QTemporaryDir dir;
    test::BenchFixture f;
    // The dialog answers nothing, as when the user cancels; the fixture is reused, so the next
    // export gets the next queued answer.
    f.fileDialog.answers.push_back(std::nullopt);
    ExportCadDrawing(f.bench);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The folder does not exist, so the write fails, and the one message must contain the full
    // path.
    const std::string bad = dir.filePath("没有/图.dxf").toStdString();
    f.fileDialog.answers.push_back(bad);
    ExportCadDrawing(f.bench);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find(bad), std::string::npos);
}

// The disk fills up while the DXF is written: no half file, the older file of that name stays
// whole, and the user hears of it.
TEST(DxfExport, AFullDiskKeepsTheOlderFileAndSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("图形.dxf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older drawing");
    }
    // Two limits so the write is cut off at two different points in the file.
    for (const rlim_t limit : {rlim_t{1024}, rlim_t{4096}}) {
        test::BenchFixture f;
        f.fileDialog.answers.push_back(path.toStdString());
        {
            // The limit holds only inside this scope, so the test's own reads and writes
            // afterwards are not limited.
            test::FileSizeLimit fullDisk(limit);
            ASSERT_TRUE(fullDisk.Active());
            ExportCadDrawing(f.bench);
        }
        ASSERT_EQ(f.messages.shown.size(), 1u) << limit;
        EXPECT_NE(f.messages.shown[0].text.find(path.toStdString()), std::string::npos);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("an older drawing")) << limit;
    }
    // After both failed attempts the folder holds only the original file, hidden files included,
    // so no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"图形.dxf"});
}

TEST(DxfExport, NumbersKeepTheirPointUnderACommaLocale) {
    const char* old = setlocale(LC_NUMERIC, nullptr);
    // Copied at once because a later setlocale call may overwrite the string the returned pointer
    // refers to.
    const std::string saved = old ? old : "C";
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale on this system";
    QTemporaryDir dir;
    DxfCadAutomation cad;
    test::FakeMessages messages;
    ExportCadTestFigure(cad, messages);
    const std::optional<std::string> dxf = cad.Bytes();
    // Restored before the assertions, so a failing ASSERT, which returns from the test, cannot
    // leave the comma locale in force.
    setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(dxf);
    const QByteArray bytes = QByteArray::fromStdString(*dxf);
    EXPECT_TRUE(bytes.contains("\n3000.0\n")) << "coordinates written with a point";
    EXPECT_FALSE(bytes.contains("\n3000,0"));
}

}  // namespace
}  // namespace kandrel
