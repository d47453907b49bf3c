// gbXML as plain facts: the document parsed from a buffer, its units, the
// spaces and the surfaces with their openings, lengths in mm and azimuths
// from true north (see gbxml_model.h).
#include "model/number_text.h"
#include "roomimport/gbxml_model.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace brumalo::roomimport::gbxml {

namespace {

// A unit name of the file and what one of it is in the program's unit.
struct UnitDef {
    // Compared exactly and case-sensitively with the file's attribute.
    std::string_view name;
    // What one file unit is in the program's unit; 0 marks a plain count in kPeopleUnits.
    double factor;
};
// Lengths in mm, areas in m², volumes in m³, power densities in W/m².
constexpr std::array<UnitDef, 8> kLengthUnits{{{"Meters", 1000.0},
                                               {"Millimeters", 1.0},
                                               {"Centimeters", 10.0},
                                               {"Kilometers", 1.0e6},
                                               {"Feet", 304.8},
                                               {"Inches", 25.4},
                                               {"Yards", 914.4},
                                               {"Miles", 1609344.0}}};
// Square metres per unit; the first entry is what a missing or unknown areaUnit falls back to.
constexpr std::array<UnitDef, 8> kAreaUnits{{{"SquareMeters", 1.0},
                                             {"SquareMillimeters", 1.0e-6},
                                             {"SquareCentimeters", 1.0e-4},
                                             {"SquareKilometers", 1.0e6},
                                             {"SquareFeet", 0.09290304},
                                             {"SquareInches", 0.00064516},
                                             {"SquareYards", 0.83612736},
                                             {"SquareMiles", 2589988.110336}}};
// Cubic metres per unit; the first entry is the fallback for volumeUnit.
constexpr std::array<UnitDef, 8> kVolumeUnits{{{"CubicMeters", 1.0},
                                               {"CubicMillimeters", 1.0e-9},
                                               {"CubicCentimeters", 1.0e-6},
                                               {"CubicKilometers", 1.0e9},
                                               {"CubicFeet", 0.028316846592},
                                               {"CubicInches", 1.6387064e-5},
                                               {"CubicYards", 0.764554857984},
                                               {"CubicMiles", 4168181825.440579584}}};
// W/m² per unit: 1 W/ft² becomes about 10.76 W/m²; a missing unit attribute means W/m².
constexpr std::array<UnitDef, 2> kPowerDensityUnits{
    {{"WattPerSquareMeter", 1.0}, {"WattPerSquareFoot", 1.0 / 0.09290304}}};
// PeopleNumber: a count, or the floor area of one person (m² each).
constexpr std::array<UnitDef, 3> kPeopleUnits{
    {{"NumberOfPeople", 0.0}, {"SquareMPerPerson", 1.0}, {"SquareFtPerPerson", 0.09290304}}};

// The opening types that are doors; every other opening is glazing.
constexpr std::array<std::string_view, 3> kDoorTypes{"NonSlidingDoor", "SlidingDoor", "Air"};

// The unit named `name` of `units`, or null.
template <std::size_t N>
const UnitDef* unitNamed(const std::array<UnitDef, N>& units, std::string_view name) {
    // Linear search over the small fixed table.
    for (const UnitDef& u : units)
        if (u.name == name)
            return &u;
    return nullptr;
}

// An element's name without its namespace prefix.
std::string_view localName(const pugi::xml_node& n) {
    // Drops any prefix, so "gb:Space" matches "Space"; the namespace URI itself is never checked.
    const std::string_view name = n.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first element child with that local name, else an empty node; calls on an empty node give
// empty results, which lets child(child(...)) chains run without checks.
pugi::xml_node child(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == name)
            return c;
    return {};
}

// Calls f for each matching element child in document order.
template <class F> void eachChild(const pugi::xml_node& parent, std::string_view name, F&& f) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == name)
            f(c);
}

// Only space, tab, CR and LF count as blanks.
std::string_view trimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    return t;
}

// child_value is the node's first text child, empty for an empty node.
std::string textOf(const pugi::xml_node& n) {
    return std::string(trimmed(n.child_value()));
}

// A whole text read as a decimal number (the file's own "C" form), or none.
std::optional<double> parseNumber(std::string_view t) {
    // from_chars accepts neither surrounding blanks nor a leading '+', so both are removed first;
    // "+2.5" reads as 2.5.
    t = trimmed(t);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Partial reads such as "1,5" or "12abc" fail because end stops short; from_chars reads "inf"
    // and "nan", which isfinite then rejects.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

constexpr double kDegree = std::numbers::pi / 180.0;

// fmod keeps the sign, so -90 becomes 270 and 370 becomes 10.
double normalDegrees(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

struct P3 {
    double x, y, z;
};

// Fills doc while reading; units, location and storeys must run before space and surface, since
// these read the unit factors, the CAD azimuth and the storey names.
class Reader {
public:
    Document doc;

    void units(const pugi::xml_node& root) {
        m_length = unit(root, "lengthUnit", kLengthUnits, "длины", "метры");
        m_area = unit(root, "areaUnit", kAreaUnits, "площади", "квадратные метры");
        m_volume = unit(root, "volumeUnit", kVolumeUnits, "объёма", "кубические метры");
    }

    // Only the first non-empty location name is kept; a CAD azimuth that is a number replaces any
    // earlier one, and every later azimuth gets it added.
    void location(const pugi::xml_node& campus) {
        const pugi::xml_node loc = child(campus, "Location");
        if (!loc)
            return;
        if (doc.locationName.empty())
            doc.locationName = textOf(child(loc, "Name"));
        if (const pugi::xml_node az = child(loc, "CADModelAzimuth")) {
            if (const auto v = parseNumber(az.child_value()))
                m_cadAzimuth = *v;
            else
                doc.problems.push_back("Элемент CADModelAzimuth «" + textOf(az) +
                                       "» не является числом: стороны света взяты по осям модели.");
        }
    }

    // Pairs of storey id and name, appended over all buildings, searched linearly by space.
    void storeys(const pugi::xml_node& building) {
        eachChild(building, "BuildingStorey", [&](const pugi::xml_node& s) {
            m_storeys.emplace_back(s.attribute("id").value(), textOf(child(s, "Name")));
        });
    }

    // A space without an id gets "#" and its 1-based ordinal, e.g. "#3".
    Space space(const pugi::xml_node& n, std::size_t ordinal) {
        Space s;
        s.id = n.attribute("id").value();
        if (s.id.empty())
            s.id = "#" + std::to_string(ordinal);
        s.name = textOf(child(n, "Name"));
        s.number = textOf(child(n, "Number"));
        s.conditionType = n.attribute("conditionType").value();
        const std::string storeyId = n.attribute("buildingStoreyIdRef").value();
        // No break: the last storey with a matching id wins, and an unnamed storey shows as its
        // id.
        for (const auto& [id, name] : m_storeys)
            if (id == storeyId)
                s.storey = name.empty() ? id : name;
        const std::string who = "Пространство «" + (s.name.empty() ? s.id : s.name) + "»";
        // A missing element is silently absent; one that is not a number is reported and absent.
        const auto value = [&](const char* element) -> std::optional<double> {
            const pugi::xml_node e = child(n, element);
            if (!e)
                return std::nullopt;
            const auto v = parseNumber(e.child_value());
            if (!v)
                s.problems.push_back(who + ": элемент " + element + " «" + textOf(e) +
                                     "» не является числом, он не принят.");
            return v;
        };
        // Zero or negative areas and volumes are dropped without a problem.
        if (const auto a = value("Area"); a && *a > 0)
            s.area = *a * m_area;
        if (const auto v = value("Volume"); v && *v > 0)
            s.volume = *v * m_volume;
        // A count of 0 is kept; an area per person of 0 is dropped; 10 SquareFtPerPerson gives
        // peopleArea 0.929 m².
        if (const auto p = value("PeopleNumber"); p && *p >= 0) {
            const std::string unitName = child(n, "PeopleNumber").attribute("unit").value();
            const UnitDef* u =
                unitName.empty() ? &kPeopleUnits[0] : unitNamed(kPeopleUnits, unitName);
            if (!u)
                s.problems.push_back(who + ": единица PeopleNumber «" + unitName +
                                     "» не известна, число людей не принято.");
            else if (u->factor == 0)
                s.people = *p;
            else if (*p > 0)
                s.peopleArea = *p * u->factor;
        }
        // Empty unit means W/m²; negative values pass through unchanged.
        const auto density = [&](const char* element) -> std::optional<double> {
            const auto v = value(element);
            if (!v)
                return std::nullopt;
            const std::string unitName = child(n, element).attribute("unit").value();
            const UnitDef* u =
                unitName.empty() ? &kPowerDensityUnits[0] : unitNamed(kPowerDensityUnits, unitName);
            if (!u) {
                s.problems.push_back(who + ": единица " + element + " «" + unitName +
                                     "» не известна, значение не принято.");
                return std::nullopt;
            }
            return *v * u->factor;
        };
        s.equipPerArea = density("EquipPowerPerArea");
        s.lightPerArea = density("LightPowerPerArea");
        // An absent ShellGeometry or ClosedShell makes shell return at once.
        shell(child(child(n, "ShellGeometry"), "ClosedShell"), s);
        // Some exporters give the space's floor outline as its own polygon.
        if (const pugi::xml_node loop = child(child(n, "PlanarGeometry"), "PolyLoop");
            loop && !s.shellArea) {
            bool bad = false;
            const Shape plan = polygonShape(polyLoop(loop, who + ", PlanarGeometry", bad));
            if (!bad && plan.area > 0)
                s.shellArea = plan.area;
        }
        return s;
    }

    Surface surface(const pugi::xml_node& n) {
        Surface f;
        f.id = n.attribute("id").value();
        f.type = n.attribute("surfaceType").value();
        eachChild(n, "AdjacentSpaceId", [&](const pugi::xml_node& a) {
            f.adjacent.push_back(
                {a.attribute("spaceIdRef").value(), a.attribute("surfaceType").value()});
        });
        // Problems name the surface and the first space it names.
        const std::string who =
            "Поверхность «" + f.id + "»" +
            (f.adjacent.empty() ? std::string()
                                : " (пространство «" + f.adjacent.front().spaceId + "»)");
        // Only the surface takes azimuth and tilt from RectangularGeometry; openings get theirs
        // from their polygon alone.
        f.shape = shape(n, true, who);
        eachChild(n, "Opening", [&](const pugi::xml_node& o) {
            Opening op;
            op.id = o.attribute("id").value();
            const std::string_view type = o.attribute("openingType").value();
            // Exact match; an opening without openingType is a window.
            if (std::find(kDoorTypes.begin(), kDoorTypes.end(), type) != kDoorTypes.end())
                op.kind = OpeningKind::Door;
            op.shape = shape(o, false, who + ", проём «" + op.id + "»");
            f.openings.push_back(std::move(op));
        });
        return f;
    }

private:
    // A missing attribute silently takes the table's first entry, an unknown one takes it with a
    // problem.
    template <std::size_t N>
    double unit(const pugi::xml_node& root, const char* attribute,
                const std::array<UnitDef, N>& units, const char* quantity, const char* assumed) {
        const std::string_view name = root.attribute(attribute).value();
        if (name.empty())
            return units[0].factor;
        if (const UnitDef* u = unitNamed(units, name))
            return u->factor;
        doc.problems.push_back(std::string("Единица ") + quantity + " «" + std::string(name) +
                               "» (" + attribute + ") не известна: приняты " + assumed + ".");
        return units[0].factor;
    }

    // Coordinates beyond the third are ignored and missing ones are 0; a bad coordinate reads as 0
    // and sets bad, and since bad is shared, only the first bad coordinate per flag is reported.
    std::vector<P3> polyLoop(const pugi::xml_node& loop, const std::string& who, bool& bad) {
        std::vector<P3> points;
        eachChild(loop, "CartesianPoint", [&](const pugi::xml_node& p) {
            std::array<double, 3> c{0, 0, 0};
            std::size_t k = 0;
            eachChild(p, "Coordinate", [&](const pugi::xml_node& e) {
                const auto v = parseNumber(e.child_value());
                if (!v && !bad) {
                    doc.problems.push_back(who + ": координата «" + textOf(e) +
                                           "» не является числом, многоугольник не принят.");
                    bad = true;
                }
                if (k < 3)
                    c[k++] = v.value_or(0) * m_length;
            });
            points.push_back({c[0], c[1], c[2]});
        });
        return points;
    }

    // Area, tilt, azimuth and extents of a polygon (Newell's normal; the
    // azimuth from the normal's x and y, +y being the model's north).
    Shape polygonShape(const std::vector<P3>& pts) const {
        // Newell's normal has a length of twice the area: a 1000 × 2000 mm rectangle gives 4e6,
        // hence 2e6 mm², 2 m².
        Shape s;
        double nx = 0, ny = 0, nz = 0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const P3& a = pts[i];
            const P3& b = pts[(i + 1) % pts.size()];
            nx += (a.y - b.y) * (a.z + b.z);
            ny += (a.z - b.z) * (a.x + b.x);
            nz += (a.x - b.x) * (a.y + b.y);
        }
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Fewer than three points or a degenerate loop give the default shape, with polygon false
        // and area 0.
        if (pts.size() < 3 || !(len > 0) || !std::isfinite(len))
            return s;
        s.polygon = true;
        s.area = len / 2 / 1.0e6;
        nx /= len, ny /= len, nz /= len;
        // The normal follows the points' order by the right-hand rule: tilt 0 facing up, 90
        // vertical, 180 facing down.
        s.tilt = std::acos(std::clamp(nz, -1.0, 1.0)) / kDegree;
        const double horizontal = std::hypot(nx, ny);
        // Near-horizontal faces get no azimuth; a normal along +x gives 90, along +y gives 0,
        // before the CAD azimuth is added.
        if (horizontal > 1e-6)
            s.azimuth = normalDegrees(std::atan2(nx, ny) / kDegree + m_cadAzimuth);
        // The surface's own axes: u along its horizontal, v up the surface.
        P3 u = horizontal > 1e-6 ? P3{-ny / horizontal, nx / horizontal, 0} : P3{1, 0, 0};
        const P3 v{ny * u.z - nz * u.y, nz * u.x - nx * u.z, nx * u.y - ny * u.x};
        double uMin = INFINITY, uMax = -INFINITY, vMin = INFINITY, vMax = -INFINITY;
        s.zMin = INFINITY, s.zMax = -INFINITY;
        for (const P3& p : pts) {
            const double pu = p.x * u.x + p.y * u.y + p.z * u.z;
            const double pv = p.x * v.x + p.y * v.y + p.z * v.z;
            uMin = std::min(uMin, pu), uMax = std::max(uMax, pu);
            vMin = std::min(vMin, pv), vMax = std::max(vMax, pv);
            s.zMin = std::min(s.zMin, p.z), s.zMax = std::max(s.zMax, p.z);
        }
        // Extents of the points along u and v, so a non-rectangular polygon's width × height
        // exceeds its area.
        s.width = uMax - uMin;
        s.height = vMax - vMin;
        return s;
    }

    // The polygon's shape, its RectangularGeometry written over it where
    // that gives a value.
    Shape shape(const pugi::xml_node& n, bool oriented, const std::string& who) {
        // Starts from the polygon; a polygon with a bad coordinate is dropped whole, leaving the
        // default shape.
        Shape s;
        bool bad = false;
        if (const pugi::xml_node loop = child(child(n, "PlanarGeometry"), "PolyLoop")) {
            const std::vector<P3> pts = polyLoop(loop, who, bad);
            if (!bad)
                s = polygonShape(pts);
        }
        const pugi::xml_node rect = child(n, "RectangularGeometry");
        if (!rect)
            return s;
        const auto value = [&](const char* element) -> std::optional<double> {
            const pugi::xml_node e = child(rect, element);
            if (!e)
                return std::nullopt;
            const auto v = parseNumber(e.child_value());
            if (!v)
                doc.problems.push_back(who + ": элемент " + element + " «" + textOf(e) +
                                       "» не является числом, он не принят.");
            return v;
        };
        if (oriented) {
            if (const auto a = value("Azimuth"))
                s.azimuth = normalDegrees(*a + m_cadAzimuth);
            if (const auto t = value("Tilt"))
                s.tilt = *t;
        }
        const auto w = value("Width");
        const auto h = value("Height");
        // Width and height are taken only together and non-negative, and their product replaces
        // the polygon area while the polygon's z extents stay; 2 × 1.5 in Meters gives 2000 × 1500
        // mm and 3 m².
        if (w && h && *w >= 0 && *h >= 0) {
            s.width = *w * m_length;
            s.height = *h * m_length;
            s.area = s.width * s.height / 1.0e6;
        }
        return s;
    }

    // The floor area (the lowest faces looking down or up) and the height of
    // a space's closed shell.
    void shell(const pugi::xml_node& closed, Space& s) {
        if (!closed)
            return;
        std::vector<Shape> faces;
        double zMin = INFINITY, zMax = -INFINITY;
        bool bad = false;
        eachChild(closed, "PolyLoop", [&](const pugi::xml_node& loop) {
            const Shape f =
                polygonShape(polyLoop(loop, "Пространство «" + s.id + "», ShellGeometry", bad));
            if (!f.polygon)
                return;
            zMin = std::min(zMin, f.zMin), zMax = std::max(zMax, f.zMax);
            faces.push_back(f);
        });
        // One bad coordinate anywhere discards the whole shell.
        if (bad || faces.empty())
            return;
        double floor = 0;
        for (const Shape& f : faces)
            if (f.tilt && std::abs(std::cos(*f.tilt * kDegree)) > 0.99 && f.zMax - zMin < 1)
                floor += f.area;
        if (floor > 0)
            s.shellArea = floor;
        if (zMax - zMin > 0)
            s.shellHeight = zMax - zMin;
    }

    // Defaults are metres to mm, square and cubic metres, and no CAD rotation, for a file that
    // names no units.
    double m_length = 1000, m_area = 1, m_volume = 1, m_cadAzimuth = 0;
    std::vector<std::pair<std::string, std::string>> m_storeys;
};

// The line of a byte offset, from 1.
std::size_t lineAt(std::string_view xml, std::ptrdiff_t offset) {
    const std::size_t end = std::min<std::size_t>(offset < 0 ? 0 : offset, xml.size());
    return 1 + static_cast<std::size_t>(std::count(xml.begin(), xml.begin() + end, '\n'));
}

} // namespace

// Reports progress 0 before parsing and 0.2 + 0.8·i/n before reading space i, so 1 is never
// reported; a stop keeps what was read so far.
Document readDocument(std::string_view xml, const std::function<bool(double)>& progress) {
    Reader r;
    Document& doc = r.doc;
    const auto go = [&](double share) {
        // Once stopped, progress is not called again and the problem is added once.
        if (progress && !doc.stopped && !progress(share)) {
            doc.stopped = true;
            doc.problems.push_back("Чтение файла остановлено: прочитано не всё.");
        }
        return !doc.stopped;
    };
    // Stopping before the parse returns a document that is not usable.
    if (!go(0))
        return std::move(doc);
    pugi::xml_document xmlDoc;
    // The default parse: entities beyond XML's own five and character
    // references are left alone, a document type declaration is refused.
    const pugi::xml_parse_result parsed =
        xmlDoc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        doc.problems.push_back(
            "Файл не является правильным XML: " + std::string(parsed.description()) + " (строка " +
            std::to_string(lineAt(xml, parsed.offset)) + ").");
        return std::move(doc);
    }
    const pugi::xml_node root = xmlDoc.document_element();
    // The prefix is ignored here too, so "gb:gbXML" is accepted.
    if (localName(root) != "gbXML") {
        doc.problems.push_back("Файл не является документом gbXML: его корневой элемент «" +
                               std::string(root.name()) + "», а не «gbXML».");
        return std::move(doc);
    }
    doc.usable = true;
    r.units(root);
    std::vector<pugi::xml_node> spaces;
    // Spaces of all campuses and buildings are gathered first so that every location and storey is
    // known before any space is read.
    eachChild(root, "Campus", [&](const pugi::xml_node& campus) {
        r.location(campus);
        eachChild(campus, "Building", [&](const pugi::xml_node& b) {
            r.storeys(b);
            eachChild(b, "Space", [&](const pugi::xml_node& s) { spaces.push_back(s); });
        });
    });
    // Surfaces first: the spaces' progress is what the reader waits on.
    eachChild(root, "Campus", [&](const pugi::xml_node& campus) {
        eachChild(campus, "Surface",
                  [&](const pugi::xml_node& s) { doc.surfaces.push_back(r.surface(s)); });
    });
    for (std::size_t i = 0; i < spaces.size(); ++i) {
        // A stop leaves the later spaces unread while all surfaces stay.
        if (!go(0.2 + 0.8 * static_cast<double>(i) / static_cast<double>(spaces.size())))
            break;
        doc.spaces.push_back(r.space(spaces[i], i + 1));
    }
    if (doc.spaces.empty() && !doc.stopped)
        doc.problems.push_back("В файле нет ни одного пространства (Space).");
    std::unordered_set<std::string> known;
    for (const Space& s : doc.spaces)
        known.insert(s.id);
    // Skipped after a stop, since the unread spaces would be reported as unknown.
    for (const Surface& f : doc.surfaces)
        for (const Adjacent& a : f.adjacent)
            if (!doc.stopped && !known.contains(a.spaceId))
                doc.problems.push_back("Поверхность «" + f.id +
                                       "»: AdjacentSpaceId называет пространство «" + a.spaceId +
                                       "», которого нет в файле; она не учтена для него.");
    return std::move(doc);
}

// A non-finite value shows as "?"; otherwise the point in formatFixed's text becomes a comma.
std::string decimalText(double value, int decimals) {
    std::string t = std::isfinite(value) ? model::formatFixed(value, decimals) : "?";
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

} // namespace brumalo::roomimport::gbxml
