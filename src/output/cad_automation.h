// The CAD application as the export talks to it: objects fetched by programmatic identifier,
// walked down by property, and the few drawing calls of the test figure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kandrel {

// An object of the CAD application; 0 is the empty handle.
using CadHandle = std::uint64_t;
inline constexpr CadHandle kNoCadObject = 0;

// A variant array of three 64-bit reals, used as a point.
struct CadPoint {
    double x = 0, y = 0, z = 0;
    bool operator==(const CadPoint&) const = default;
};

inline constexpr int kCadRealArray = 5;  // element type of CreateTypedArray: 64-bit real

class CadAutomation {
public:
    virtual ~CadAutomation() = default;
    // Succeeds when that version of the application is installed.
    virtual CadHandle CreateObject(const std::string& progId) = 0;
    // Succeeds when such an instance runs.
    virtual CadHandle GetActiveObject(const std::string& progId) = 0;
    // "ActiveDocument", "ModelSpace", "Utility".
    virtual CadHandle GetProperty(CadHandle object, const std::string& name) = 0;
    // "CreateTypedArray" on the utility object; nullopt when the call fails.
    virtual std::optional<CadPoint> CreateTypedArray(CadHandle utility, int elementType,
                                                     double x, double y, double z) = 0;
    // Calls on the model space; an empty point argument is what a failed CreateTypedArray
    // left in the variant.
    virtual CadHandle AddLine(CadHandle modelSpace, const std::optional<CadPoint>& start,
                              const std::optional<CadPoint>& end) = 0;
    virtual CadHandle AddDimAligned(CadHandle modelSpace, const CadPoint& first,
                                    const CadPoint& second, const CadPoint& textPosition) = 0;
    virtual CadHandle AddText(CadHandle modelSpace, const std::string& text,
                              const CadPoint& insertion, double height) = 0;
    virtual void SetProperty(CadHandle object, const std::string& name, int value) = 0;
    virtual void Update(CadHandle object) = 0;
    // Releasing the empty handle does nothing.
    virtual void Release(CadHandle object) = 0;
};

}  // namespace kandrel
