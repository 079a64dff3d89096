// The CAD automation on Linux: the application is a DXF document the user has named. It is
// always "installed" (the writer is built in) and "running" under both identifiers once the
// file is named; the calls build the figure in memory and Save writes it with dxflib.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/workbench.h"
#include "output/cad_automation.h"

class DL_Dxf;
class DL_WriterA;

namespace kandrel {

class DxfCadAutomation : public CadAutomation {
public:
    struct Line {
        CadPoint start, end;
    };
    // A dimension's own settings, in the order they were set; the DXF writes them as
    // overrides of the dimension style.
    struct Dimension {
        CadPoint first, second, textPosition;
        std::vector<std::pair<std::string, int>> properties;
    };
    struct Text {
        std::string text;  // UTF-8
        CadPoint insertion;
        double height = 0;
    };
    using Entity = std::variant<Line, Dimension, Text>;

    CadHandle CreateObject(const std::string& progId) override;
    CadHandle GetActiveObject(const std::string& progId) override;
    CadHandle GetProperty(CadHandle object, const std::string& name) override;
    std::optional<CadPoint> CreateTypedArray(CadHandle utility, int elementType, double x,
                                             double y, double z) override;
    CadHandle AddLine(CadHandle modelSpace, const std::optional<CadPoint>& start,
                      const std::optional<CadPoint>& end) override;
    CadHandle AddDimAligned(CadHandle modelSpace, const CadPoint& first, const CadPoint& second,
                            const CadPoint& textPosition) override;
    CadHandle AddText(CadHandle modelSpace, const std::string& text, const CadPoint& insertion,
                      double height) override;
    void SetProperty(CadHandle object, const std::string& name, int value) override;
    void Update(CadHandle object) override;
    void Release(CadHandle object) override;

    // The model space in the order the entities were added.
    const std::vector<Entity>& Entities() const { return entities_; }
    // Handles not yet released.
    std::size_t OpenHandles() const { return objects_.size(); }

    // The drawing as a complete DXF (AutoCAD 2000); nullopt when it could not be made.
    std::optional<std::string> Bytes() const;

private:
    enum class Kind { Application, Document, ModelSpace, Utility, Entity };
    struct Object {
        Kind kind;
        std::size_t entity = 0;  // index into entities_ for Kind::Entity
    };
    CadHandle New(Kind kind, std::size_t entity = 0);
    const Object* Find(CadHandle handle, Kind kind) const;
    bool WriteFile(const std::string& path) const;

    std::map<CadHandle, Object> objects_;
    CadHandle next_ = 1;
    std::vector<Entity> entities_;
};

inline constexpr const char* kDxfFilter = "DXF 图形（*.dxf）|*.dxf";
// Why the export failed when the DXF could not even be put together.
inline constexpr const char* kDxfNotMade = "无法生成 DXF 内容：临时文件夹无法写入或空间不足。";

// "另存为DWG(autoCAD)" here: asks for the .dxf file, draws the test figure into it through the
// automation and saves it. Cancelling the dialog does nothing.
void ExportCadDrawing(Workbench& bench);

// A text for the file's code page 936: GBK bytes, characters GBK lacks as \U+XXXX.
std::string DxfText(const std::string& utf8);

// What every DXF we write opens with: the header (GBK code page, millimetres) and the tables
// section up to its layer table, which each writer fills with its own layers.
// Dimension sizes in drawing units for readers that draw dimensions from the header's defaults
// rather than from their style or block.
struct DxfDimensionSizes {
    double arrow = 0, extension = 0, text = 0, gap = 0;
};
void WriteDxfPreamble(DL_Dxf& dxf, DL_WriterA& dw, const DxfDimensionSizes* sizes = nullptr);
// The text style, view, UCS and application tables; they follow the layer table. With a
// `chineseStyle`, a second text style of that name names a font file that holds Chinese.
void WriteDxfStandardTables(DL_Dxf& dxf, DL_WriterA& dw, const char* chineseStyle = nullptr);
// Opens the blocks section with the model and paper space blocks every DXF reader expects.
void WriteDxfSpaceBlocks(DL_Dxf& dxf, DL_WriterA& dw);

}  // namespace kandrel
