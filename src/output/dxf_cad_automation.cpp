/*
 * Implements the CAD automation interface by recording entities in memory and then writing them as
 * a DXF through dxflib. Handles live in objects_ with a kind. A caller must follow the chain
 * application, ActiveDocument, ModelSpace or Utility before adding entities; a handle of the wrong
 * kind makes the call fail. WriteFile emits header, tables, blocks, entities and objects in that
 * order. Each aligned dimension gets an anonymous block of drawn geometry plus overrides that can
 * name arrow blocks by handle. The preamble, table and space-block helpers are also used by other
 * DXF writers.
 */
#include "output/dxf_cad_automation.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>

#include "dl_dxf.h"
#include "output/cad_export.h"
#include "output/save_file.h"
#include "document/number_text.h"
#include "document/text_codec.h"

namespace kandrel {

namespace {

// The application's arrowhead numbers and the block names a DXF gives those arrows.
const char* ArrowBlockName(int type) {
    // Indexed by arrowhead number; 0 and any number outside the table give the empty name, which
    // callers treat as "no arrow block".
    static const char* const names[] = {
        "",          "_CLOSEDBLANK", "_CLOSED",     "_DOT",        "_ARCHTICK",
        "_OBLIQUE",  "_OPEN",        "_ORIGIN",     "_ORIGIN2",    "_OPEN90",
        "_OPEN30",   "_DOTSMALL",    "_DOTBLANK",   "_SMALL",      "_BOXBLANK",
        "_BOXFILLED", "_DATUMBLANK", "_DATUMFILLED", "_INTEGRAL",  "_NONE"};
    return type >= 0 && type < int(std::size(names)) ? names[type] : "";
}

// A dimension property and the dimension variable that holds it in a DXF.
struct DimVar {
    const char* property;
    int code;  // the variable's group code inside the override list
    // Real overrides are written under group 1040, Int under 1070, and Arrow as a block record
    // handle under 1005.
    enum { Real, Int, Arrow } form;
};
// Only the properties listed here are accepted by SetProperty, and so are the only ones stored on
// a dimension.
const DimVar kDimVars[] = {
    {"ScaleFactor", 40, DimVar::Real},         {"ExtensionLineOffset", 42, DimVar::Real},
    {"ExtensionLineExtend", 44, DimVar::Real}, {"Arrowhead1Type", 343, DimVar::Arrow},
    {"Arrowhead2Type", 344, DimVar::Arrow},    {"ArrowheadSize", 41, DimVar::Real},
    {"PrimaryUnitsPrecision", 271, DimVar::Int}, {"TextGap", 147, DimVar::Real},
    {"TextHeight", 140, DimVar::Real},         {"TextColor", 178, DimVar::Int},
};
const DimVar* FindDimVar(const std::string& property) {
    for (const DimVar& v : kDimVars)
        if (property == v.property) return &v;
    return nullptr;
}

bool IsApplicationId(const std::string& progId) {
    return progId == kCadProgId16 || progId == kCadProgId17;
}

// The point on the dimension line (through the text position, parallel to the measured
// points) beside the second point.
CadPoint DimensionLinePoint(const DxfCadAutomation::Dimension& d) {
    // Removes from the text offset its component along first→second. Example: first (0,0), second
    // (10,0), text (4,3) gives along 0.4, offset (0,3) and the point (10,3). When both points
    // coincide, the whole text offset is used.
    const double ux = d.second.x - d.first.x, uy = d.second.y - d.first.y;
    const double len2 = ux * ux + uy * uy;
    double ox = d.textPosition.x - d.first.x, oy = d.textPosition.y - d.first.y;
    if (len2 > 0) {
        const double along = (ox * ux + oy * uy) / len2;
        ox -= along * ux;
        oy -= along * uy;
    }
    return {d.second.x + ox, d.second.y + oy, d.second.z};
}

// Colour 256 means by layer and 0 means by block in DXF; kByBlock lets the dimension's own colour
// reach its block geometry.
const DL_Attributes kByLayer("0", 256, -1, "BYLAYER", 1.0);
const DL_Attributes kByBlock("0", 0, -1, "BYBLOCK", 1.0);

// The dimension style every dimension starts from, as written to the DIMSTYLE table.
struct DimSettings {
    // Values used for any setting a dimension does not override.
    double scale = 1, extensionOffset = 0.625, extensionExtend = 1.25, arrowSize = 2.5;
    double gap = 0.625, textHeight = 2.5;
    int decimals = 4, textColor = 0;  // 0: by block
};

// Arrow properties are ignored here; they are written only as overrides. Each name occurs at most
// once, because SetProperty replaces values.
DimSettings SettingsOf(const DxfCadAutomation::Dimension& d) {
    DimSettings s;
    for (const auto& [property, value] : d.properties) {
        if (property == "ScaleFactor") s.scale = value;
        else if (property == "ExtensionLineOffset") s.extensionOffset = value;
        else if (property == "ExtensionLineExtend") s.extensionExtend = value;
        else if (property == "ArrowheadSize") s.arrowSize = value;
        else if (property == "TextGap") s.gap = value;
        else if (property == "TextHeight") s.textHeight = value;
        else if (property == "PrimaryUnitsPrecision") s.decimals = value;
        else if (property == "TextColor") s.textColor = value;
    }
    return s;
}

// What a CAD program shows for the dimension, kept in its anonymous block: the dimension
// line, the extension lines, a tick at each end and the measured length.
void WriteDimensionGeometry(DL_Dxf& dxf, DL_WriterA& dw, const DxfCadAutomation::Dimension& d) {
    const DimSettings s = SettingsOf(d);
    const double ux0 = d.second.x - d.first.x, uy0 = d.second.y - d.first.y;
    const double length = std::hypot(ux0, uy0);
    // A zero-length dimension falls back to the +x direction, so the ticks and the text angle stay
    // defined.
    const double ux = length > 0 ? ux0 / length : 1, uy = length > 0 ? uy0 / length : 0;
    const CadPoint end2 = DimensionLinePoint(d);
    // The offset from the second point to the dimension line; end1 is the first point moved by the
    // same offset.
    const double ox = end2.x - d.second.x, oy = end2.y - d.second.y;
    const double offset = std::hypot(ox, oy);
    const CadPoint end1{d.first.x + ox, d.first.y + oy, d.first.z};
    auto line = [&](double x1, double y1, double x2, double y2) {
        dxf.writeLine(dw, DL_LineData(x1, y1, 0.0, x2, y2, 0.0), kByBlock);
    };
    line(end1.x, end1.y, end2.x, end2.y);
    // Extension lines are drawn only when the dimension line is off the measured points. Each
    // starts extensionOffset×scale from the point toward the line and ends extensionExtend×scale
    // past it.
    if (offset > 0) {
        const double nx = ox / offset, ny = oy / offset;
        const double from = s.extensionOffset * s.scale, beyond = s.extensionExtend * s.scale;
        for (const CadPoint* p : {&d.first, &d.second})
            line(p->x + nx * from, p->y + ny * from, p->x + ox + nx * beyond,
                 p->y + oy + ny * beyond);
    }
    // Ticks: half the arrow size each way, slanted 45 degrees to the dimension line.
    const double half = s.arrowSize * s.scale / 2;
    // The unit direction turned 45° and scaled. With ux 1, uy 0, arrow size 2.5 and scale 1, half
    // is 1.25 and each tick runs from p−(1.25,1.25) to p+(1.25,1.25).
    const double tx = (ux - uy) * half, ty = (uy + ux) * half;
    for (const CadPoint* p : {&end1, &end2}) line(p->x - tx, p->y - ty, p->x + tx, p->y + ty);
    // Degrees, so the measured-length text runs along the dimension line.
    const double angle = std::atan2(uy, ux) * 180 / 3.14159265358979323846;
    DL_Attributes textColour = kByBlock;
    // Only a positive colour number replaces by-block; 0 and negative values keep it.
    if (s.textColor > 0) textColour.setColor(s.textColor);
    const CadPoint& t = d.textPosition;
    // Decimals are clamped to 0–8, so a precision of 12 prints 8 places.
    dxf.writeText(dw,
                  DL_TextData(t.x, t.y, t.z, t.x, t.y, t.z, s.textHeight * s.scale, 1.0, 0, 1, 2,
                              FormatFixed(length, std::clamp(s.decimals, 0, 8)), "Standard",
                              angle),
                  textColour);
}

}  // namespace

// Code points below 0x20 become spaces and ASCII passes through. Characters whose GBK form is two
// bytes are copied as those bytes. Other characters in the basic plane become "\U+" and four
// uppercase hex digits, for example 0x0E01 as \U+0E01. Anything above 0xFFFF becomes '?'.
std::string DxfText(const std::string& utf8) {
    std::string out;
    for (char32_t c : QString::fromStdString(utf8).toUcs4()) {
        if (c < 0x20) {
            out += ' ';
        } else if (c < 0x80) {
            out += char(c);
        } else {
            const std::string gbk = EncodeGbk(QString::fromUcs4(&c, 1).toStdString());
            if (gbk.size() == 2) {
                out += gbk;
            } else if (c <= 0xFFFF) {
                static const char* const hex = "0123456789ABCDEF";
                out += "\\U+";
                for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
            } else {
                out += '?';
            }
        }
    }
    return out;
}

// Handles count up from 1 and are never reused, so a released handle stays invalid.
CadHandle DxfCadAutomation::New(Kind kind, std::size_t entity) {
    const CadHandle h = next_++;
    objects_[h] = Object{kind, entity};
    return h;
}

// Null for unknown, released or wrong-kind handles; every method uses this to reject handles that
// do not fit.
const DxfCadAutomation::Object* DxfCadAutomation::Find(CadHandle handle, Kind kind) const {
    auto it = objects_.find(handle);
    return it != objects_.end() && it->second.kind == kind ? &it->second : nullptr;
}

CadHandle DxfCadAutomation::CreateObject(const std::string& progId) {
    // Each call makes a new application handle rather than sharing one; both identifiers are
    // accepted.
    return IsApplicationId(progId) ? New(Kind::Application) : kNoCadObject;
}

CadHandle DxfCadAutomation::GetActiveObject(const std::string& progId) {
    return IsApplicationId(progId) ? New(Kind::Application) : kNoCadObject;
}

CadHandle DxfCadAutomation::GetProperty(CadHandle object, const std::string& name) {
    if (Find(object, Kind::Application) && name == "ActiveDocument") return New(Kind::Document);
    if (Find(object, Kind::Document)) {
        if (name == "ModelSpace") return New(Kind::ModelSpace);
        if (name == "Utility") return New(Kind::Utility);
    }
    return kNoCadObject;
}

std::optional<CadPoint> DxfCadAutomation::CreateTypedArray(CadHandle utility, int elementType,
                                                           double x, double y, double z) {
    // Only the real-array element type yields a point, and the point itself stands in for the
    // array.
    if (!Find(utility, Kind::Utility) || elementType != kCadRealArray) return std::nullopt;
    return CadPoint{x, y, z};
}

CadHandle DxfCadAutomation::AddLine(CadHandle modelSpace, const std::optional<CadPoint>& start,
                                    const std::optional<CadPoint>& end) {
    // A failed CreateTypedArray gives nullopt here, so no line is added.
    if (!Find(modelSpace, Kind::ModelSpace) || !start || !end) return kNoCadObject;
    entities_.emplace_back(std::in_place_type<Line>, Line{*start, *end});
    return New(Kind::Entity, entities_.size() - 1);
}

CadHandle DxfCadAutomation::AddDimAligned(CadHandle modelSpace, const CadPoint& first,
                                          const CadPoint& second, const CadPoint& textPosition) {
    if (!Find(modelSpace, Kind::ModelSpace)) return kNoCadObject;
    entities_.emplace_back(std::in_place_type<Dimension>, Dimension{first, second, textPosition, {}});
    return New(Kind::Entity, entities_.size() - 1);
}

CadHandle DxfCadAutomation::AddText(CadHandle modelSpace, const std::string& text,
                                    const CadPoint& insertion, double height) {
    if (!Find(modelSpace, Kind::ModelSpace)) return kNoCadObject;
    entities_.emplace_back(std::in_place_type<Text>, Text{text, insertion, height});
    return New(Kind::Entity, entities_.size() - 1);
}

void DxfCadAutomation::SetProperty(CadHandle object, const std::string& name, int value) {
    const Object* o = Find(object, Kind::Entity);
    // Ignored unless the handle is an entity and the name is a known dimension variable; lines and
    // texts take no properties.
    if (!o || !FindDimVar(name)) return;
    auto* dimension = std::get_if<Dimension>(&entities_[o->entity]);
    if (!dimension) return;
    // An existing value is replaced in place, so the first-set order is kept; a new name is
    // appended.
    for (auto& [property, v] : dimension->properties)
        if (property == name) {
            v = value;
            return;
        }
    dimension->properties.emplace_back(name, value);
}

// A DXF reader draws the dimension from its points and settings; nothing to redraw here.
void DxfCadAutomation::Update(CadHandle) {}

// Only the handle goes; the entity stays in entities_ and is still written.
void DxfCadAutomation::Release(CadHandle object) { objects_.erase(object); }

bool DxfCadAutomation::WriteFile(const std::string& path) const {
    // The arrow blocks the dimensions name.
    std::vector<std::string> arrows;
    // Arrow blocks in order of first use, without duplicates. FindDimVar cannot be null here,
    // because SetProperty stores only known names.
    for (const Entity& e : entities_)
        if (const auto* d = std::get_if<Dimension>(&e))
            for (const auto& [property, value] : d->properties)
                if (FindDimVar(property)->form == DimVar::Arrow && *ArrowBlockName(value) &&
                    std::find(arrows.begin(), arrows.end(), ArrowBlockName(value)) == arrows.end())
                    arrows.push_back(ArrowBlockName(value));

    DL_Dxf dxf;
    // Null when dxflib cannot open the file.
    std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_VERSION_2000));
    if (!dw) return false;
    WriteDxfPreamble(dxf, *dw);
    // One layer, "0", in colour 7.
    dw->tableLayers(1);
    dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    dw->tableEnd();
    WriteDxfStandardTables(dxf, *dw);
    dxf.writeDimStyle(*dw, 2.5, 1.25, 0.625, 0.625, 2.5);
    dxf.writeBlockRecord(*dw);
    std::vector<const Dimension*> dimensions;
    for (const Entity& e : entities_)
        if (const auto* d = std::get_if<Dimension>(&e)) dimensions.push_back(d);
    auto blockName = [](std::size_t i) { return "*D" + std::to_string(i + 1); };
    // One record per dimension, named *D1, *D2… in entity order; the entities section assigns the
    // names in the same order through dimensionNo.
    for (std::size_t i = 0; i < dimensions.size(); ++i) dxf.writeBlockRecord(*dw, blockName(i));
    std::map<std::string, unsigned long> arrowRecords;
    for (const std::string& name : arrows) {
        // The handle is read before the record is written, so it is the handle that record
        // receives; the 1005 overrides below refer to it.
        arrowRecords[name] = dw->getNextHandle();
        dxf.writeBlockRecord(*dw, name);
    }
    dw->tableEnd();
    dw->sectionEnd();

    WriteDxfSpaceBlocks(dxf, *dw);
    for (std::size_t i = 0; i < dimensions.size(); ++i) {
        // Flag 1 marks these blocks as anonymous.
        dxf.writeBlock(*dw, DL_BlockData(blockName(i), 1, 0.0, 0.0, 0.0));
        WriteDimensionGeometry(dxf, *dw, *dimensions[i]);
        dxf.writeEndBlock(*dw, blockName(i));
    }
    for (const std::string& name : arrows) {
        // Only the two tick arrows get geometry; the other arrow blocks are written empty.
        dxf.writeBlock(*dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        // A tick of unit size; the dimension scales it by its arrow size.
        if (name == "_ARCHTICK" || name == "_OBLIQUE")
            dxf.writeLine(*dw, DL_LineData(-0.5, -0.5, 0.0, 0.5, 0.5, 0.0),
                          DL_Attributes("0", 0, -1, "BYBLOCK", 1.0));
        dxf.writeEndBlock(*dw, name);
    }
    dw->sectionEnd();

    dw->sectionEntities();
    std::size_t dimensionNo = 0;
    for (const Entity& e : entities_) {
        if (const auto* line = std::get_if<Line>(&e)) {
            dxf.writeLine(*dw,
                          DL_LineData(line->start.x, line->start.y, line->start.z, line->end.x,
                                      line->end.y, line->end.z),
                          kByLayer);
        } else if (const auto* text = std::get_if<Text>(&e)) {
            const CadPoint& p = text->insertion;
            dxf.writeText(*dw,
                          DL_TextData(p.x, p.y, p.z, p.x, p.y, p.z, text->height, 1.0, 0, 0, 0,
                                      DxfText(text->text), "Standard", 0.0),
                          kByLayer);
        } else if (const auto* d = std::get_if<Dimension>(&e)) {
            // Written group by group. Group 2 names the dimension's anonymous block, 10 is the
            // point on the dimension line, 11 the text position, and 13 and 14 the measured
            // points.
            dw->entity("DIMENSION");
            dw->dxfString(100, "AcDbEntity");
            dw->entityAttributes(kByLayer);
            dw->dxfString(100, "AcDbDimension");
            dw->dxfString(2, blockName(dimensionNo++));
            const CadPoint onLine = DimensionLinePoint(*d);
            dw->coord(10, onLine.x, onLine.y, onLine.z);
            dw->coord(11, d->textPosition.x, d->textPosition.y, d->textPosition.z);
            dw->dxfInt(70, 1 | 128);  // aligned, text where it was placed
            dw->dxfString(1, "");
            dw->dxfString(3, "Standard");
            dw->dxfString(100, "AcDbAlignedDimension");
            dw->coord(13, d->first.x, d->first.y, d->first.z);
            dw->coord(14, d->second.x, d->second.y, d->second.z);
            if (!d->properties.empty()) {
                // Overrides go as ACAD extended data: a DSTYLE list of 1070 variable codes, each
                // followed by its value. This is why the application table registers ACAD.
                dw->dxfString(1001, "ACAD");
                dw->dxfString(1000, "DSTYLE");
                dw->dxfString(1002, "{");
                bool arrowsApart = false;
                for (const auto& [property, value] : d->properties) {
                    const DimVar& var = *FindDimVar(property);
                    if (var.form == DimVar::Arrow) {
                        // Arrow numbers with no block name are left out of the overrides.
                        if (!*ArrowBlockName(value)) continue;
                        if (!arrowsApart) {  // DIMSAH: the two arrow blocks are set apart
                            dw->dxfInt(1070, 173);
                            dw->dxfInt(1070, 1);
                            arrowsApart = true;
                        }
                        dw->dxfInt(1070, var.code);
                        // The block record handle captured when the tables were written.
                        dw->dxfHex(1005, int(arrowRecords[ArrowBlockName(value)]));
                    } else {
                        dw->dxfInt(1070, var.code);
                        if (var.form == DimVar::Real)
                            dw->dxfReal(1040, value);
                        else
                            dw->dxfInt(1070, value);
                    }
                }
                dw->dxfString(1002, "}");
            }
        }
    }
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
    // True only means the file could be opened; Bytes checks that the output is complete.
    return true;
}

std::optional<std::string> DxfCadAutomation::Bytes() const {
    // dxflib writes only to a named file and reports no write error: it writes into a private
    // folder, and the bytes count only when they end as every complete DXF ends.
    QTemporaryDir dir;
    // The folder and the file in it are removed when dir goes out of scope.
    if (!dir.isValid()) return std::nullopt;
    const QString path = dir.filePath(QStringLiteral("drawing.dxf"));
    if (!WriteFile(path.toStdString())) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || !bytes.endsWith("\nEOF\n")) return std::nullopt;
    return bytes.toStdString();
}

void ExportCadDrawing(Workbench& bench) {
    const std::optional<std::string> path =
        AskSavePath(bench.ports.fileDialog, kDxfFilter, "dxf");
    // A cancelled dialog returns before anything is built.
    if (!path) return;
    DxfCadAutomation cad;
    ExportCadTestFigure(cad, bench.ports.messages);
    // When the DXF cannot be made, no file at the chosen path is touched; only the warning is
    // shown.
    if (const std::optional<std::string> bytes = cad.Bytes())
        WriteOutputFile(bench.ports.messages, *path, *bytes);
    else
        bench.ports.messages.Show("", CannotWriteMessage(*path, kDxfNotMade), MessageButtons::Ok,
                                  MessageIcon::Warning);
}

void WriteDxfPreamble(DL_Dxf& dxf, DL_WriterA& dw, const DxfDimensionSizes* sizes) {
    // Extra header variables must follow writeHeader and come before the header section ends.
    dxf.writeHeader(dw);
    if (sizes) {
        // Written only for callers that pass sizes.
        const std::pair<const char*, double> variables[] = {{"$DIMASZ", sizes->arrow},
                                                             {"$DIMEXO", sizes->extension},
                                                             {"$DIMTXT", sizes->text},
                                                             {"$DIMGAP", sizes->gap}};
        for (const auto& [name, value] : variables) {
            dw.dxfString(9, name);
            dw.dxfReal(40, value);
        }
    }
    // Chinese texts as a Chinese CAD program writes them: GBK under code page 936.
    dw.dxfString(9, "$DWGCODEPAGE");
    dw.dxfString(3, "ANSI_936");
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, 4);  // millimetres
    // The header is closed here and the tables section opened; the caller writes the layer table
    // next, as WriteFile does.
    dw.sectionEnd();

    dw.sectionTables();
    dxf.writeVPort(dw);
    // The count of 3 matches the three line types written.
    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw.tableEnd();
}

void WriteDxfSpaceBlocks(DL_Dxf& dxf, DL_WriterA& dw) {
    // The blocks section is left open; callers add their blocks and then end the section.
    dw.sectionBlocks();
    for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(dw, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, space);
    }
}

void WriteDxfStandardTables(DL_Dxf& dxf, DL_WriterA& dw, const char* chineseStyle) {
    // The record count follows whether the Chinese style is written.
    dw.tableStyle(chineseStyle ? 2 : 1);
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    if (chineseStyle) {
        // Written here because the library leaves the font file (group 3) empty. Readers that
        // draw TrueType use the file; readers with stroke fonts of their own go by the name.
        dw.dxfString(0, "STYLE");
        // Gives the hand-written style record its own handle from the writer's sequence.
        dw.handle();
        dw.dxfString(100, "AcDbSymbolTableRecord");
        dw.dxfString(100, "AcDbTextStyleTableRecord");
        dw.dxfString(2, chineseStyle);
        dw.dxfInt(70, 0);
        dw.dxfReal(40, 0.0);
        dw.dxfReal(41, 1.0);
        dw.dxfReal(50, 0.0);
        dw.dxfInt(71, 0);
        dw.dxfReal(42, 2.5);
        dw.dxfString(3, "simsun.ttf");
        dw.dxfString(4, "");
    }
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    // Registers ACAD, the application name that the dimension override data uses.
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
}

}  // namespace kandrel
