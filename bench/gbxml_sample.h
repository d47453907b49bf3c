/*
 * Builds the whole sample as one string. point and loop write a PolyLoop of four CartesianPoints,
 * and vertical and horizontal turn two corners into a Quad whose corner order sets the side it
 * faces. makeGbxml writes the Campus header and one BuildingStorey for every fifty spaces. It then
 * writes every Space with its shell and boundaries, and then, in a second pass over the same
 * indices, every Surface with its openings. Both passes recompute each space's origin and six
 * faces from its index alone, so they agree without any shared state.
 */
#pragma once
// A gbXML building as an exporter writes it, of any number of spaces: floors
// of 6 × 5 × 3 m rooms in a grid of ten, each space with its closed shell and
// space boundaries, every surface with both RectangularGeometry and
// PlanarGeometry, shared walls and floors naming both spaces, windows along
// the facades (panels 0.6 × 1.5 m every 0.75 m), doors on the ground floor, a slab and a roof. 200
// spaces make about 10 MB.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace brumalo::bench {

namespace gbxml_sample {

// Appends one CartesianPoint of three coordinates fixed at six decimals, each line prefixed by
// indent and the coordinates two spaces deeper; (6, 5, 3) is written as 6.000000, 5.000000 and
// 3.000000.
inline void point(std::string& out, double x, double y, double z, const char* indent) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s<CartesianPoint>\n%s  <Coordinate>%.6f</Coordinate>\n"
                  "%s  <Coordinate>%.6f</Coordinate>\n%s  <Coordinate>%.6f</Coordinate>\n"
                  "%s</CartesianPoint>\n",
                  indent, indent, x, indent, y, indent, z, indent);
    out += text;
}

struct Quad {
    double p[4][3];
};

// The points go two spaces deeper than the loop's own tags.
inline void loop(std::string& out, const Quad& q, const char* indent) {
    out += std::string(indent) + "<PolyLoop>\n";
    const std::string inner = std::string(indent) + "  ";
    for (const auto& p : q.p)
        point(out, p[0], p[1], p[2], inner.c_str());
    out += std::string(indent) + "</PolyLoop>\n";
}

// A vertical rectangle from (x0,y0) to (x1,y1), z0..z1, seen from outside
// when its points run counter-clockwise.
inline Quad vertical(double x0, double y0, double x1, double y1, double z0, double z1) {
    return {{{x0, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y0, z1}}};
}
// With up set, the corners run (x0,y0), (x1,y0), (x1,y1), (x0,y1), counter-clockwise seen from
// above, so the face looks up as a ceiling or roof does. Otherwise the same corners turn the other
// way, so horizontal(0, 0, 6, 5, 0, false) gives (0,0), (0,5), (6,5), (6,0), a floor facing down.
inline Quad horizontal(double x0, double y0, double x1, double y1, double z, bool up) {
    if (up)
        return {{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}};
    return {{{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}}};
}

// Storey 1, index 7 gives sp-1-7; the same id is rebuilt wherever a surface or boundary refers to
// the space.
inline std::string spaceId(int storey, int k) {
    return "sp-" + std::to_string(storey) + "-" + std::to_string(k);
}

} // namespace gbxml_sample

inline std::string makeGbxml(int spaces) {
    using namespace gbxml_sample;
    // Ten spaces to a row and fifty to a storey make five rows of rooms 6 m along x, 5 m along y
    // and 3 m high.
    constexpr int kRow = 10, kPerStorey = 50;
    constexpr double W = 6, D = 5, H = 3;
    constexpr int kPieces = 4;
    // Rounds up: 200 spaces give 4 storeys, 201 give 5, and 0 gives none, leaving only the header
    // and closing tags.
    const int storeys = (spaces + kPerStorey - 1) / kPerStorey;
    std::string out;
    out.reserve(static_cast<std::size_t>(spaces) * 56000);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gbXML xmlns=\"http://www.gbxml.org/schema\" xmlns:xsi=\"http://www.w3.org/2001/"
           "XMLSchema-instance\" temperatureUnit=\"C\" lengthUnit=\"Meters\" "
           "areaUnit=\"SquareMeters\" volumeUnit=\"CubicMeters\" useSIUnitsForResults=\"true\" "
           "version=\"6.01\">\n  <Campus id=\"campus-1\">\n    <Location>\n"
           "      <Name>Москва, Россия</Name>\n      <Latitude>55.75</Latitude>\n"
           "      <Longitude>37.62</Longitude>\n      <CADModelAzimuth>12.5</CADModelAzimuth>\n"
           "    </Location>\n    <Building id=\"bldg-1\" buildingType=\"Office\">\n";
    for (int s = 0; s < storeys; ++s)
        out += "      <BuildingStorey id=\"lvl-" + std::to_string(s) + "\">\n        <Name>Этаж " +
               std::to_string(s + 1) + "</Name>\n        <Level>" + std::to_string(s * H) +
               "</Level>\n      </BuildingStorey>\n";
    // The index within the storey fixes the corner: k = 23 lies in column 3 and row 2, so x = 18
    // and y = 10.
    const auto origin = [&](int k, double& x, double& y) {
        x = (k % kRow) * W;
        y = (k / kRow) * D;
    };
    for (int n = 0; n < spaces; ++n) {
        // n = 123 is storey 2, index 23; its name joins the storey number and 100 + index, here 3
        // and 123, into 3123.
        const int s = n / kPerStorey, k = n % kPerStorey;
        double x = 0, y = 0;
        origin(k, x, y);
        const double z = s * H;
        out += "      <Space id=\"" + spaceId(s, k) + "\" buildingStoreyIdRef=\"lvl-" +
               std::to_string(s) + "\" conditionType=\"HeatedAndCooled\">\n        <Name>" +
               std::to_string(s + 1) + std::to_string(100 + k) +
               " Офис</Name>\n"
               "        <Area>30</Area>\n        <Volume>90</Volume>\n"
               "        <PeopleNumber unit=\"NumberOfPeople\">3</PeopleNumber>\n"
               "        <LightPowerPerArea unit=\"WattPerSquareMeter\">9.5</LightPowerPerArea>\n"
               "        <EquipPowerPerArea unit=\"WattPerSquareMeter\">12</EquipPowerPerArea>\n"
               "        <ShellGeometry id=\"shell-" +
               spaceId(s, k) + "\">\n          <ClosedShell>\n";
        // Faces 0 to 3 are the walls along low y, high x, high y and low x, each going from one
        // corner to the next round the room. Face 4 is the floor facing down and face 5 the
        // ceiling facing up.
        const Quad faces[6] = {vertical(x, y, x + W, y, z, z + H),
                               vertical(x + W, y, x + W, y + D, z, z + H),
                               vertical(x + W, y + D, x, y + D, z, z + H),
                               vertical(x, y + D, x, y, z, z + H),
                               horizontal(x, y, x + W, y + D, z, false),
                               horizontal(x, y, x + W, y + D, z + H, true)};
        // The walls in the pieces an exporter splits them into (by the
        // elements behind them), the floor and the ceiling whole.
        std::vector<std::pair<int, Quad>> pieces;
        for (int f = 0; f < 6; ++f) {
            // Walls are cut into four equal strips along their bottom edge, so each space has 4 ×
            // 4 + 2 = 18 pieces.
            const int parts = f < 4 ? kPieces : 1;
            for (int p = 0; p < parts; ++p) {
                Quad q = faces[f];
                if (parts > 1) {
                    // For a 6 m wall starting at x = 0, piece 1 has t0 = 0.25 and t1 = 0.5 and
                    // spans x from 1.5 to 3, keeping the wall's full height.
                    const double t0 = double(p) / parts, t1 = double(p + 1) / parts;
                    const double* a = faces[f].p[0];
                    const double* b = faces[f].p[1];
                    q = vertical(a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0,
                                 a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1, z, z + H);
                }
                pieces.emplace_back(f, q);
            }
        }
        // The same pieces go first into the ClosedShell and then into one SpaceBoundary each,
        // every piece of a face naming that face's surface id su-<space>-<face>.
        for (const auto& piece : pieces)
            loop(out, piece.second, "            ");
        out += "          </ClosedShell>\n        </ShellGeometry>\n";
        for (const auto& [f, q] : pieces) {
            out += "        <SpaceBoundary isSecondLevelBoundary=\"false\" surfaceIdRef=\"su-" +
                   spaceId(s, k) + "-" + std::to_string(f) + "\">\n          <PlanarGeometry>\n";
            loop(out, q, "            ");
            out += "          </PlanarGeometry>\n        </SpaceBoundary>\n";
        }
        out += "        <CADObjectId>Помещения: Офис [" + std::to_string(300000 + n) +
               "]</CADObjectId>\n      </Space>\n";
    }
    out += "    </Building>\n";
    const double azimuths[4] = {180, 90, 0, 270};
    // Second pass: the surfaces follow the closed Building element, with each space's faces
    // recomputed from n exactly as in the first pass.
    for (int n = 0; n < spaces; ++n) {
        const int s = n / kPerStorey, k = n % kPerStorey;
        double x = 0, y = 0;
        origin(k, x, y);
        const double z = s * H;
        // rows is 5, so a wall is exterior when its space sits in row 0 or 4 or in column 0 or 9,
        // on the side facing out.
        const int col = k % kRow, row = k / kRow, rows = (kPerStorey + kRow - 1) / kRow;
        const Quad faces[6] = {vertical(x, y, x + W, y, z, z + H),
                               vertical(x + W, y, x + W, y + D, z, z + H),
                               vertical(x + W, y + D, x, y + D, z, z + H),
                               vertical(x, y + D, x, y, z, z + H),
                               horizontal(x, y, x + W, y + D, z, false),
                               horizontal(x, y, x + W, y + D, z + H, true)};
        // Each shared wall is written by the space on its south or west.
        const bool exterior[4] = {row == 0, col == kRow - 1, row == rows - 1, col == 0};
        // Each wall's neighbour in the same storey: one row back, one column on, one row on and
        // one column back.
        const int neighbour[4] = {k - kRow, k + 1, k + kRow, k - 1};
        for (int f = 0; f < 6; ++f) {
            std::string type;
            std::string adjacent =
                "      <AdjacentSpaceId spaceIdRef=\"" + spaceId(s, k) + "\"/>\n";
            if (f < 4) {
                // An interior wall on the low-y or low-x side is skipped, since the space across
                // writes it as its own face 2 or 1, naming both spaces.
                if (!exterior[f] && (f == 0 || f == 3))
                    continue; // written by the neighbour
                type = exterior[f] ? "ExteriorWall" : "InteriorWall";
                if (!exterior[f])
                    adjacent += "      <AdjacentSpaceId spaceIdRef=\"" + spaceId(s, neighbour[f]) +
                                "\"/>\n";
            } else if (f == 4) {
                // Only the ground storey writes its floor, as SlabOnGrade; on higher storeys the
                // floor is the ceiling written by the space below.
                if (s > 0)
                    continue; // the ceiling of the space below
                type = "SlabOnGrade";
            } else {
                // The ceiling is a Roof on the last storey or when no space n + 50 exists above.
                // With 120 spaces, n = 60 gets an InteriorFloor next to sp-2-10, while n = 75 gets
                // a Roof since 125 ≥ 120.
                const bool top = s == storeys - 1 || n + kPerStorey >= spaces;
                type = top ? "Roof" : "InteriorFloor";
                if (!top)
                    adjacent +=
                        "      <AdjacentSpaceId spaceIdRef=\"" + spaceId(s + 1, k) + "\"/>\n";
            }
            // Walls along x are 6 m wide and those along y 5 m, all 3 m high. The floor and
            // ceiling are 6 by 5 m, with tilt 90 for walls, 180 for the floor and 0 for the
            // ceiling, and azimuth 0 for both horizontal faces.
            const double width = f < 4 ? (f % 2 == 0 ? W : D) : W;
            const double height = f < 4 ? H : D;
            char rect[512];
            std::snprintf(rect, sizeof rect,
                          "      <RectangularGeometry>\n        <Azimuth>%.1f</Azimuth>\n"
                          "        <CartesianPoint>\n          <Coordinate>%.6f</Coordinate>\n"
                          "          <Coordinate>%.6f</Coordinate>\n"
                          "          <Coordinate>%.6f</Coordinate>\n        </CartesianPoint>\n"
                          "        <Tilt>%.1f</Tilt>\n        <Width>%.6f</Width>\n"
                          "        <Height>%.6f</Height>\n      </RectangularGeometry>\n",
                          f < 4 ? azimuths[f] : 0.0, faces[f].p[0][0], faces[f].p[0][1],
                          faces[f].p[0][2],
                          f < 4    ? 90.0
                          : f == 4 ? 180.0
                                   : 0.0,
                          width, height);
            // Only exterior walls and roofs are marked exposedToSun; constructionIdRef is cons-
            // followed by the surface type.
            out += "    <Surface id=\"su-" + spaceId(s, k) + "-" + std::to_string(f) +
                   "\" surfaceType=\"" + type + "\" constructionIdRef=\"cons-" + type +
                   "\" exposedToSun=\"" +
                   (type == "ExteriorWall" || type == "Roof" ? "true" : "false") +
                   "\">\n      <Name>" + type + " " + std::to_string(n) + "-" + std::to_string(f) +
                   "</Name>\n" + adjacent + rect + "      <PlanarGeometry>\n";
            loop(out, faces[f], "        ");
            out += "      </PlanarGeometry>\n";
            if (type == "ExteriorWall") {
                // Windows 1.2 × 1.5 m along the facade, a door on the ground floor.
                const double* a = faces[f].p[0];
                const double* b = faces[f].p[1];
                // A 6 m wall takes int(6 / 0.75) = 8 windows and a 5 m wall 6. Window w starts 0.1
                // + 0.75w m along the wall, so the last one on a 6 m wall spans 5.35 to 5.95 m.
                const double len = f % 2 == 0 ? W : D;
                const int windows = static_cast<int>(len / 0.75);
                // Only the ground storey runs the extra pass where w equals windows, and that pass
                // writes the door.
                for (int w = 0; w < windows + (s == 0 ? 1 : 0); ++w) {
                    const bool door = w == windows;
                    const double t0 = door ? 0.2 / len : (0.1 + 0.75 * w) / len;
                    // Windows are 0.6 by 1.5 m with a 0.9 m sill; the door is 0.9 by 2.1 m,
                    // standing on the floor 0.2 m along the wall.
                    const double ow = door ? 0.9 : 0.6, oh = door ? 2.1 : 1.5, oz = door ? 0 : 0.9;
                    const double t1 = t0 + ow / len;
                    const Quad q = vertical(a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0,
                                            a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1,
                                            z + oz, z + oz + oh);
                    char head[512];
                    // The RectangularGeometry places the opening within its wall, as distance
                    // along it and height above the floor, while the PlanarGeometry holds its
                    // corners in building coordinates.
                    std::snprintf(head, sizeof head,
                                  "      <Opening id=\"op-%d-%d-%d\" openingType=\"%s\" "
                                  "windowTypeIdRef=\"win-1\">\n        <Name>%s %d</Name>\n"
                                  "        <RectangularGeometry>\n          <CartesianPoint>\n"
                                  "            <Coordinate>%.6f</Coordinate>\n"
                                  "            <Coordinate>%.6f</Coordinate>\n"
                                  "          </CartesianPoint>\n          <Width>%.6f</Width>\n"
                                  "          <Height>%.6f</Height>\n"
                                  "        </RectangularGeometry>\n        <PlanarGeometry>\n",
                                  n, f, w, door ? "NonSlidingDoor" : "OperableWindow",
                                  door ? "Дверь" : "Окно", w, t0 * len, oz, ow, oh);
                    out += head;
                    loop(out, q, "          ");
                    out += "        </PlanarGeometry>\n        <CADObjectId>Окна: 600x1500 [" +
                           std::to_string(500000 + n * 10 + w) +
                           "]</CADObjectId>\n      </Opening>\n";
                }
            }
            // 400000 + n × 6 + f gives each face of each space a number of its own, since f stays
            // below 6.
            out += "      <CADObjectId>Стены: 300 мм [" + std::to_string(400000 + n * 6 + f) +
                   "]</CADObjectId>\n    </Surface>\n";
        }
    }
    out += "  </Campus>\n</gbXML>\n";
    return out;
}

} // namespace brumalo::bench
