#pragma once
// The facts of a gbXML document the import uses, as plain values in the
// program's units: lengths mm, areas m², volumes m³, angles degrees (azimuth
// clockwise from true north, tilt from straight up). gbxml_read.cpp makes
// them from the XML; gbxml_map.cpp turns them into project records.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::roomimport::gbxml {

// What a surface looks like where the file gives it (RectangularGeometry
// first, else the PlanarGeometry polygon).
struct Shape {
    std::optional<double> azimuth; // outward normal of the first space, ° from true north
    std::optional<double> tilt;    // 0 facing up, 90 vertical, 180 facing down
    double width = 0;              // mm, along the surface's horizontal
    double height = 0;             // mm, across it
    double area = 0;               // m²
    double zMin = 0, zMax = 0;     // mm, of the polygon (0 and 0 without one)
    bool polygon = false;          // zMin/zMax are known
};

enum class OpeningKind { Window, Door };

struct Opening {
    std::string id;
    OpeningKind kind = OpeningKind::Window;
    Shape shape;
};

// The side of a surface one space sees.
struct Adjacent {
    std::string spaceId;
    std::string surfaceType; // the AdjacentSpaceId's own surfaceType (Ceiling, Floor…), or ""
};

struct Surface {
    std::string id;
    std::string type; // surfaceType
    std::vector<Adjacent> adjacent;
    Shape shape;
    std::vector<Opening> openings;
};

struct Space {
    std::string id;
    std::string name;
    std::string number;
    std::string storey; // the storey's name
    std::string conditionType;
    std::optional<double> area;   // m², as the file gives it
    std::optional<double> volume; // m³
    // From ShellGeometry (or the space's own PlanarGeometry outline): the
    // floor area and the height.
    std::optional<double> shellArea;
    std::optional<double> shellHeight;
    std::optional<double> people;       // persons
    std::optional<double> peopleArea;   // m² per person (when given so)
    std::optional<double> equipPerArea; // W/m²
    std::optional<double> lightPerArea; // W/m²
    std::vector<std::string> problems;
};

struct Document {
    std::string locationName;
    std::vector<Space> spaces;
    std::vector<Surface> surfaces;
    std::vector<std::string> notes;
    std::vector<std::string> problems; // of the file as a whole
    bool stopped = false;              // the progress callback asked to stop
    bool usable = false;               // a gbXML document was read
};

// The facts of `xml`; `progress` is told 0 before the parse and the share
// of spaces read after each (false stops the reading).
[[nodiscard]] Document readDocument(std::string_view xml,
                                    const std::function<bool(double)>& progress);

// `value` with `decimals` places and a decimal comma, as the preview shows it.
[[nodiscard]] std::string decimalText(double value, int decimals);

} // namespace brumalo::roomimport::gbxml
