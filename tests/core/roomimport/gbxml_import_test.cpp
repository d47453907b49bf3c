// The gbXML import's mapping rules, each as a table of small documents:
// units, azimuths, the plan's orientation and sides, the kinds of the
// enclosures, adjacency, the apertures, people, appliances and the city.
#include "gbxml_test_support.h"
#include "model/lists.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace brumalo;
using namespace brumalo::roomimport;
using namespace brumalo::test::gbxml;

namespace {

// --- Mapping rules --------------------------------------------------------

TEST(GbxmlUnits, LengthsAreasAndVolumesInTheFilesUnits) {
    // The units attribute and the space's numbers are in the file's units; the expected lengths
    // and height are in millimetres.
    struct Case {
        const char* units;
        double area, volume, wallWidth;
        std::int32_t length1, length2, height;
    };
    // One external wall facing north: wall 1 is as long as it, wall 2 and
    // the height follow from the area and the volume.
    const Case cases[] = {
        {"", 24, 72, 6, 6000, 4000, 3000}, // the schema's defaults: metres
        {"lengthUnit=\"Meters\" areaUnit=\"SquareMeters\" volumeUnit=\"CubicMeters\"", 24, 72, 6,
         6000, 4000, 3000},
        {"lengthUnit=\"Feet\" areaUnit=\"SquareFeet\" volumeUnit=\"CubicFeet\"", 600, 6000, 30,
         9144, 6096, 3048},
        {"lengthUnit=\"Millimeters\" areaUnit=\"SquareMillimeters\" "
         "volumeUnit=\"CubicMillimeters\"",
         24e6, 72e9, 6000, 6000, 4000, 3000},
        {"lengthUnit=\"Centimeters\" areaUnit=\"SquareCentimeters\" "
         "volumeUnit=\"CubicCentimeters\"",
         240000, 72e6, 600, 6000, 4000, 3000},
        {"lengthUnit=\"Inches\" areaUnit=\"SquareInches\" volumeUnit=\"CubicInches\"", 86400,
         10368000, 360, 9144, 6096, 3048},
        {"lengthUnit=\"Yards\" areaUnit=\"SquareYards\" volumeUnit=\"CubicYards\"", 40, 160, 10,
         9144, 3658, 3658},
        {"lengthUnit=\"Kilometers\" areaUnit=\"SquareKilometers\" volumeUnit=\"CubicKilometers\"",
         24e-6, 72e-9, 0.006, 6000, 4000, 3000},
    };
    // Wall 2 = area / wall 1 and height = volume / area. In feet: the 30 ft wall gives 9144 mm,
    // 600 ft² / 30 ft = 20 ft = 6096 mm, and 6000 / 600 = 10 ft = 3048 mm.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        const ImportPreview p = readGbxml(
            document(space("s", c.area, c.volume),
                     surface("w", "ExteriorWall", {"s"}, 0, 90, c.wallWidth, c.wallWidth / 2),
                     c.units),
            shippedOptions());
        const ImportedRoom r = onlyRoom(p);
        EXPECT_TRUE(p.problems.empty()) << joined(p.problems);
        // A tolerance of 1 mm covers rounding to whole millimetres.
        EXPECT_NEAR(r.record.WallLength[1], c.length1, 1);
        EXPECT_NEAR(r.record.WallLength[2], c.length2, 1);
        EXPECT_NEAR(r.record.WallHeight, c.height, 1);
    }
    // An unknown length unit is reported by its name, yet the room is still imported.
    const ImportPreview odd =
        readGbxml(document(space("s", 24, 72), "", "lengthUnit=\"Furlongs\""), shippedOptions());
    EXPECT_TRUE(mentions(odd.problems, "«Furlongs»")) << joined(odd.problems);
    EXPECT_EQ(odd.rooms.size(), 1u);
}

// Builds a 4 m long, 3 m high wall from a polygon alone, with no azimuth attribute.
std::string planarWall(const std::string& id, double nx, double ny) {
    // A 4 × 3 m wall through the origin whose outward normal is (nx, ny, 0).
    const double ux = -ny * 4, uy = nx * 4;
    const auto pt = [](double x, double y, double z) {
        return "<CartesianPoint><Coordinate>" + num(x) + "</Coordinate><Coordinate>" + num(y) +
               "</Coordinate><Coordinate>" + num(z) + "</Coordinate></CartesianPoint>";
    };
    return "<Surface id=\"" + id +
           "\" surfaceType=\"ExteriorWall\"><AdjacentSpaceId spaceIdRef=\"s\"/>"
           "<PlanarGeometry><PolyLoop>" +
           pt(0, 0, 0) + pt(ux, uy, 0) + pt(ux, uy, 3) + pt(0, 0, 3) +
           "</PolyLoop></PlanarGeometry></Surface>";
}

TEST(GbxmlAzimuth, FromTrueNorthWithAndWithoutTheModelsAzimuth) {
    struct Case {
        const char* cad; // CADModelAzimuth, or null for none
        std::string wall;
        const char* wall1;
    };
    // √0.5 makes (−r, r) a unit normal pointing north-west.
    const double r = std::sqrt(0.5);
    // The true direction is the file's azimuth plus CADModelAzimuth, modulo 360: for example 270 +
    // 90 = 360 gives north and 90 + 315 = 405 gives north-east. The CAD azimuth also turns polygon
    // normals: the east normal with 45 gives south-east.
    const Case cases[] = {
        {nullptr, surface("w", "ExteriorWall", {"s"}, 180, 90, 5, 3), "Юг"},
        {"0", surface("w", "ExteriorWall", {"s"}, 270, 90, 5, 3), "Запад"},
        {"45", surface("w", "ExteriorWall", {"s"}, 0, 90, 5, 3), "Северо-Восток"},
        {"90", surface("w", "ExteriorWall", {"s"}, 270, 90, 5, 3), "Север"},
        {"-90", surface("w", "ExteriorWall", {"s"}, 180, 90, 5, 3), "Восток"},
        {"315", surface("w", "ExteriorWall", {"s"}, 90, 90, 5, 3), "Северо-Восток"},
        // Polygons only: the normal's x is east, y north of the model.
        {nullptr, planarWall("w", 1, 0), "Восток"},
        {nullptr, planarWall("w", 0, -1), "Юг"},
        {nullptr, planarWall("w", -r, r), "Северо-Запад"},
        {"45", planarWall("w", 1, 0), "Юго-Восток"},
        {"180", planarWall("w", 0, 1), "Юг"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cad ? c.cad : "-") + " " + c.wall.substr(0, 60) + " → " +
                     c.wall1);
        // The Location element is written only when a CAD azimuth is given, so the null rows test
        // the case with none.
        const std::string location = c.cad ? std::string("<Location><CADModelAzimuth>") + c.cad +
                                                 "</CADModelAzimuth></Location>"
                                           : "";
        const ImportPreview p =
            readGbxml(document(space("s", 20, 60), c.wall, "", location), shippedOptions());
        const ImportedRoom room = onlyRoom(p);
        EXPECT_EQ(lists::WallOrient[room.record.WallOrient], c.wall1);
        // 0 here is an internal wall, so the wall opposite the external one is expected to stay
        // internal.
        EXPECT_EQ(room.record.IntPos[1], 2) << "wall 1 carries the external wall";
        EXPECT_EQ(room.record.IntPos[3], 0);
    }
}

TEST(GbxmlPlan, TheEightOrientationsAndTheSidesTheWallsGoTo) {
    // One external wall facing each direction of the list: wall 1 faces it.
    for (int o = 0; o < 8; ++o) {
        // Each direction's own compass angle, shifted by 10° below, which must still snap to that
        // direction.
        const double az = lists::compassDegrees(lists::WallOrient[o]);
        const ImportPreview p = readGbxml(
            document(space("s", 20, 60), surface("w", "ExteriorWall", {"s"}, az + 10, 90, 5, 3)),
            shippedOptions());
        const ImportedRoom r = onlyRoom(p);
        EXPECT_EQ(r.record.WallOrient, o) << az;
        EXPECT_EQ(r.record.IntPos[1], 2) << az;
        // The other three walls must all stay internal.
        for (int k = 2; k <= 4; ++k)
            EXPECT_EQ(r.record.IntPos[k], 0) << az << " wall " << k;
    }
    // Walls facing south (two pieces, laid end to end) and west: the south
    // side is wall 1 (more wall), west is wall 2 (90° clockwise of south);
    // wall 2's length comes from the area, walls 3 and 4 equal 1 and 2.
    const ImportPreview p = readGbxml(
        document(space("s", 30, 90), surface("s1", "ExteriorWall", {"s"}, 178, 90, 2, 3) +
                                         surface("s2", "ExteriorWall", {"s"}, 182, 90, 4, 3) +
                                         surface("w", "ExteriorWall", {"s"}, 272, 90, 4, 3)),
        shippedOptions());
    const model::ProjectRecord r = onlyRoom(p).record;
    EXPECT_EQ(lists::WallOrient[r.WallOrient], "Юг");
    // The two south pieces, 2 m and 4 m, are added into one 6 m wall 1.
    EXPECT_EQ(r.WallLength[1], 6000);
    // Wall 2 is 30 m² / 6 m = 5 m, taken from the area and not from the 4 m west wall.
    EXPECT_EQ(r.WallLength[2], 5000);
    EXPECT_EQ(r.WallLength[3], r.WallLength[1]);
    EXPECT_EQ(r.WallLength[4], r.WallLength[2]);
    EXPECT_EQ(r.IntPos[1], 2);
    EXPECT_EQ(r.IntPos[2], 2);
    EXPECT_EQ(r.IntPos[3], 0);
    EXPECT_EQ(r.IntPos[4], 0);
    EXPECT_EQ(r.RoomLayout, 0);
}

TEST(GbxmlPlan, ValuesTheRecordCannotTakeBecomeTheNearestAndAreSaid) {
    struct Case {
        double area, volume, wallWidth;
        std::int32_t length1, length2, height;
        const char* note;
    };
    // Each row clamps one value and reports it. 36 / 20 = 1.8 m is raised to a 2.0 m height. 12 /
    // 8 = 1.5 m is raised to 2.0 m, and wall 1 shrinks to 12 / 2 = 6 m to keep the area. A 3 m²
    // room is below the smallest plan. With no wall at all the plan is a 4 × 4 m square of the 16
    // m².
    const Case cases[] = {
        {20, 36, 5, 5000, 4000, 2000, "высота 1,8 м меньше 2,0 м: принята 2,0 м"},
        {12, 36, 8, 6000, 2000, 3000, "стена 2 1,5 м меньше 2,0 м: принята 2,0 м"},
        {3, 9, 1, 2000, 2000, 3000, "меньше наименьшего плана"},
        {16, 48, 0, 4000, 4000, 3000, "план — квадрат по площади 16,0 м²"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // A width of 0 leaves the space without walls.
        const std::string walls =
            c.wallWidth > 0 ? surface("w", "ExteriorWall", {"s"}, 0, 90, c.wallWidth, 3) : "";
        const ImportedRoom& r =
            onlyRoom(readGbxml(document(space("s", c.area, c.volume), walls), shippedOptions()));
        EXPECT_EQ(r.record.WallLength[1], c.length1);
        EXPECT_EQ(r.record.WallLength[2], c.length2);
        EXPECT_EQ(r.record.WallHeight, c.height);
        EXPECT_TRUE(mentions(r.notes, c.note)) << joined(r.notes);
    }
}

// Writes the points in the given order, which sets the loop's facing.
std::string loop(const std::vector<std::array<double, 3>>& points) {
    std::string s = "<PolyLoop>";
    for (const auto& p : points)
        s += "<CartesianPoint><Coordinate>" + num(p[0]) + "</Coordinate><Coordinate>" + num(p[1]) +
             "</Coordinate><Coordinate>" + num(p[2]) + "</Coordinate></CartesianPoint>";
    return s + "</PolyLoop>";
}

TEST(GbxmlPlan, AreaAndHeightFromTheGeometryWhenTheFileGivesNone) {
    // A 5 × 4 × 3 m box: its closed shell (floor looking down, ceiling up,
    // one wall), or only its floor outline.
    const std::string floor = loop({{0, 0, 0}, {0, 4, 0}, {5, 4, 0}, {5, 0, 0}});
    const std::string shell = "<ShellGeometry><ClosedShell>" + floor +
                              loop({{0, 0, 3}, {5, 0, 3}, {5, 4, 3}, {0, 4, 3}}) +
                              loop({{0, 0, 0}, {5, 0, 0}, {5, 0, 3}, {0, 0, 3}}) +
                              "</ClosedShell></ShellGeometry>";
    struct Case {
        std::string inside;
        std::int32_t height;
    };
    // The shell gives its 3 m height from the geometry. The floor outline gives 50 m³ / 20 m² =
    // 2.5 m.
    const Case cases[] = {
        {shell, 3000},
        {"<Volume>50</Volume><PlanarGeometry>" + floor + "</PlanarGeometry>", 2500},
    };
    for (const Case& c : cases) {
        const ImportPreview p =
            readGbxml(document("<Space id=\"s\">" + c.inside + "</Space>", ""), shippedOptions());
        const ImportedRoom r = onlyRoom(p);
        EXPECT_NEAR(double(r.record.WallLength[1]) * r.record.WallLength[2] / 1e6, 20, 0.01);
        EXPECT_EQ(r.record.WallHeight, c.height);
        EXPECT_TRUE(mentions(r.notes, "площадь пола по геометрии: 20,0 м²")) << joined(r.notes);
    }
}

TEST(GbxmlEnclosures, SurfaceTypesToEnclosureKinds) {
    struct Case {
        const char* type;
        double tilt;
        int enclosure; // 1 wall 1, 5 ceiling, 6 floor
        // The expected value follows the template's kinds: an external wall takes wall 2's 3, a
        // roof takes the ceiling's 1, ground slabs take 2, and internal surfaces take 0.
        std::int16_t intPos;
    };
    // The template's own kinds: a dark wall 2, a light ceiling.
    const Case cases[] = {
        {"ExteriorWall", 90, 1, 3},
        {"InteriorWall", 90, 1, 0},
        {"UndergroundWall", 90, 1, 0},
        {"Roof", 0, 5, 1},
        {"Ceiling", 0, 5, 0},
        {"SlabOnGrade", 180, 6, 2},
        {"UndergroundSlab", 180, 6, 2},
        {"RaisedFloor", 180, 6, 1},
        {"ExposedFloor", 180, 6, 1},
        {"InteriorFloor", 180, 6, 0},
        {"Air", 90, 1, 0},
        {"Air", 180, 6, 0},
        {"Shade", 90, 1, 0},
    };
    ImportOptions o = shippedOptions();
    // Wall 2 is set to 3 and the ceiling to 1. Floor 6 is then set to 2, which an InteriorFloor
    // from the file must turn back to 0.
    o.templ.IntPos = {0, 0, 3, 0, 0, 1, 0};
    o.templ.IntPos[6] = 2; // a floor on the ground the file's internal floor overrides
    o.templ.RoomTemp = 23;
    o.templ.IntTemp[1] = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ImportedRoom r = onlyRoom(readGbxml(
            document(space("s", 20, 60), surface("x", c.type, {"s"}, 0, c.tilt, 5, 4)), o));
        EXPECT_EQ(r.record.IntPos[c.enclosure], c.intPos);
        // An enclosure turned internal takes wall 1's 30 °C from the template if it is wall 1, and
        // the room's 23 °C otherwise.
        if (c.intPos == 0) { // the template's wall 1 is internal at 30 °C, the rest at the room's
            EXPECT_EQ(r.record.IntTemp[c.enclosure], c.enclosure == 1 ? 30 : 23);
        }
    }
    // No external wall or roof in the template: medium.
    const ImportedRoom plain = onlyRoom(readGbxml(
        document(space("s", 20, 60), surface("x", "Roof", {"s"}, 0, 0, 5, 4)), shippedOptions()));
    EXPECT_EQ(plain.record.IntPos[5], 2);
}

TEST(GbxmlEnclosures, ASurfaceBetweenTwoSpacesIsInternalToBoth) {
    // "low" under "up": their ceiling/floor given by the surface's tilt (its
    // normal leaves the first space upwards), by the AdjacentSpaceIds' own
    // surfaceType, and as the surface type says when it has no tilt.
    const std::vector<std::string> between = {
        surface("f", "InteriorFloor", {"low", "up"}, 0, 0, 5, 4),
        surface("f", "InteriorFloor", {"up", "low"}, 0, 180, 5, 4),
        surface("f", "Ceiling", {"up:InteriorFloor", "low:Ceiling"}, 0, 0, 5, 4),
        "<Surface id=\"f\" surfaceType=\"Ceiling\"><AdjacentSpaceId spaceIdRef=\"low\"/>"
        "<AdjacentSpaceId spaceIdRef=\"up\"/></Surface>",
    };
    for (const std::string& mid : between) {
        SCOPED_TRACE(mid.substr(0, 120));
        const ImportPreview p =
            readGbxml(document(space("low", 20, 60) + space("up", 20, 60),
                               mid + surface("slab", "SlabOnGrade", {"low"}, 0, 180, 5, 4) +
                                   surface("roof", "Roof", {"up"}, 0, 0, 5, 4) +
                                   surface("wall", "ExteriorWall", {"low", "up"}, 90, 90, 5, 3)),
                      shippedOptions());
        const ImportedRoom* low = roomOf(p, "low");
        const ImportedRoom* up = roomOf(p, "up");
        ASSERT_TRUE(low && up);
        // low's floor comes from its slab and up's ceiling from its roof, so only the shared
        // surface turns internal.
        EXPECT_EQ(low->record.IntPos[5], 0);
        EXPECT_EQ(low->record.IntPos[6], 2);
        EXPECT_EQ(up->record.IntPos[5], 2);
        EXPECT_EQ(up->record.IntPos[6], 0);
        // An "external" wall both spaces name lies between them.
        for (const ImportedRoom* r : {low, up})
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(r->record.IntPos[k], 0) << r->id << " wall " << k;
    }
}

TEST(GbxmlApertures, IdenticalOpeningsShareAnApertureAndMoreThanEightAreMerged) {
    // Ten window sizes on the north wall, two identical on the east, a
    // skylight: the north's merged into six keeping their area.
    std::string north, expectedNorth;
    // The widths run from 0.5 to 1.4 m at 1.2 m height, so northArea = 1.2 × 9.5 = 11.4 m².
    double northArea = 0;
    for (int i = 0; i < 10; ++i) {
        north += window("n" + std::to_string(i), 0.5 + 0.1 * i, 1.2);
        northArea += (0.5 + 0.1 * i) * 1.2;
    }
    const ImportPreview p = readGbxml(
        document(space("s", 60, 180), surface("n", "ExteriorWall", {"s"}, 0, 90, 10, 3, north) +
                                          surface("e", "ExteriorWall", {"s"}, 90, 90, 6, 3,
                                                  window("e1", 1, 1.5) + window("e2", 1, 1.5)) +
                                          surface("r", "Roof", {"s"}, 0, 0, 10, 6,
                                                  window("sky", 1, 1, "FixedSkylight"))),
        shippedOptions());
    const ImportedRoom r = onlyRoom(p);
    const std::string product = test::shippedTables().fen.entries()[1];
    std::map<int, double> byPlace;
    std::map<int, int> apertures;
    for (int i = 1; i <= 8; ++i) {
        // Six north, one east and one skylight make 8, so every slot must hold the default window
        // product.
        ASSERT_EQ(r.record.FenName[i].rfind(product, 0), 0u) << i;
        // Sums the glazed area in m² for each installation place.
        byPlace[r.record.InstPlace[i]] +=
            double(r.record.ApertHeight[i]) * r.record.ApertWidth[i] * r.record.FenNumber[i] / 1e6;
        ++apertures[r.record.InstPlace[i]];
    }
    // The merged sizes keep the north's area to within 0.5%.
    EXPECT_NEAR(byPlace[0], northArea, northArea * 0.005);
    // The two identical 1 × 1.5 m windows share one aperture with a count of 2, giving 3 m².
    EXPECT_NEAR(byPlace[1], 3.0, 1e-9); // east is wall 2 of a north wall 1
    EXPECT_NEAR(byPlace[6], 1.0, 1e-9);
    EXPECT_EQ(apertures[1], 1);
    EXPECT_EQ(apertures[0], 6);
    EXPECT_TRUE(mentions(r.notes, "Стена 1: проёмы разных размеров объединены")) << joined(r.notes);
}

TEST(GbxmlApertures, ProductsDoorsAndSizesOutOfRange) {
    // A window, a 2.1 m high door, one window wider than the wall and one narrower than 25 mm.
    const std::string walls =
        surface("n", "ExteriorWall", {"s"}, 0, 90, 5, 3,
                window("w", 1.2, 1.5) + window("d", 0.9, 2.1, "NonSlidingDoor") +
                    window("big", 7, 1.5) + window("tiny", 0.01, 1.5));
    const std::vector<std::string>& fen = test::shippedTables().fen.entries();
    struct Case {
        std::string templateProduct, windowProduct, doorProduct, expectedWindow;
        int apertures;
    };
    // The template's first product wins unless it is kNone; next comes windowProduct, and with
    // both empty it is the second fen entry. Doors are placed only when doorProduct is set, which
    // makes the fourth aperture.
    const Case cases[] = {
        {"", "", "", fen[1], 3},
        {"", fen[2], "", fen[2], 3},
        {fen[3], fen[2], "", fen[3], 3},
        {std::string(model::kNone), fen[2], fen[4], fen[2], 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedWindow);
        ImportOptions o = shippedOptions();
        if (!c.templateProduct.empty())
            model::setText(o.templ.FenName[1], c.templateProduct, model::kFenNameWidth);
        o.windowProduct = c.windowProduct;
        o.doorProduct = c.doorProduct;
        const ImportedRoom r = onlyRoom(readGbxml(document(space("s", 20, 60), walls), o));
        int used = 0;
        for (int i = 1; i <= 8; ++i) {
            // FenName is padded with trailing spaces, which are cut before comparing.
            const std::string name =
                r.record.FenName[i].substr(0, r.record.FenName[i].find_last_not_of(' ') + 1);
            if (name == model::kNone)
                continue;
            ++used;
            // Only the door is 2.1 m high, so its height identifies it.
            const bool door = r.record.ApertHeight[i] == 2100;
            EXPECT_EQ(name, door ? c.doorProduct : c.expectedWindow) << i;
        }
        EXPECT_EQ(used, c.apertures);
        // The note about left-out doors appears exactly when no door product is given.
        EXPECT_EQ(mentions(r.notes, "двери (1 шт.) не включены"), c.doorProduct.empty());
        // Wider than its 5 m wall, narrower than 25 mm: the nearest taken, said.
        EXPECT_TRUE(
            mentions(r.notes, "ширина проёма «big» 7,0 м больше стены (5,0 м): принята 5,0 м"))
            << joined(r.notes);
        EXPECT_TRUE(mentions(r.notes, "ширина проёма «tiny» 10 мм меньше 25 мм"))
            << joined(r.notes);
        // The door listed apart: 0.9 × 2.1 = 1.89 m² is shown as 1,9.
        EXPECT_EQ(r.cells[6], "1 шт., 1,9 м²"); // the door, listed apart
    }
}

TEST(GbxmlApertures, OpeningTypesAreWindowsOrDoors) {
    struct Case {
        const char* type;
        const char* windows; // the preview's cells
        const char* doors;
    };
    // Each opening is 1 × 2 = 2.0 m². An opening of type Air is counted as a door.
    const Case cases[] = {
        {"FixedWindow", "1 шт., 2,0 м²", "—"},
        {"OperableWindow", "1 шт., 2,0 м²", "—"},
        {"FixedSkylight", "1 шт., 2,0 м²", "—"},
        {"OperableSkylight", "1 шт., 2,0 м²", "—"},
        {"NonSlidingDoor", "—", "1 шт., 2,0 м²"},
        {"SlidingDoor", "—", "1 шт., 2,0 м²"},
        {"Air", "—", "1 шт., 2,0 м²"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ImportedRoom r = onlyRoom(
            readGbxml(document(space("s", 20, 60), surface("n", "ExteriorWall", {"s"}, 0, 90, 5, 3,
                                                           window("o", 1, 2, c.type))),
                      shippedOptions()));
        EXPECT_EQ(r.cells[5], c.windows);
        EXPECT_EQ(r.cells[6], c.doors);
    }
}

TEST(GbxmlSpace, PeopleAppliancesConditioningAndTheCity) {
    struct Case {
        std::string more, conditionType, location;
        std::int32_t people, electric;
        bool ticked;
        std::string city; // trimmed CityName expected; empty: the template's
    };
    // 2.4 people rounds to 2. 10 W/m² × 20 m² = 200 W. 20 m² at 5 m² per person makes 4 people. 1
    // W/ft² over 20 m² is about 215 W, counted into Electric. Missing values keep the template's 7
    // and 150. Unconditioned and vented spaces are left unticked, and the city is matched by the
    // text before the comma.
    const Case cases[] = {
        {"<PeopleNumber unit=\"NumberOfPeople\">4</PeopleNumber>", "HeatedAndCooled",
         "<Location><Name>Сочи</Name></Location>", 4, 150, true, "Сочи"},
        {"<PeopleNumber>2.4</PeopleNumber><EquipPowerPerArea "
         "unit=\"WattPerSquareMeter\">10</EquipPowerPerArea>",
         "Cooled", "<Location><Name>Москва, Россия</Name></Location>", 2, 200, true, "Москва"},
        {"<PeopleNumber unit=\"SquareMPerPerson\">5</PeopleNumber><LightPowerPerArea "
         "unit=\"WattPerSquareFoot\">1</LightPowerPerArea>",
         "Unconditioned", "<Location><Name>Атлантида</Name></Location>", 4, 215, false, ""},
        {"", "Vented", "", 7, 150, false, ""},
        {"", "NaturallyVentedOnly", "", 7, 150, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.more + c.conditionType);
        ImportOptions o = shippedOptions();
        // The template values make the fallback visible in the rows that give no people or power.
        o.templ.People = 7;
        o.templ.Electric = 150;
        const std::string sp = "<Space id=\"s\" conditionType=\"" + c.conditionType +
                               "\"><Area>20</Area><Volume>60</Volume>" + c.more + "</Space>";
        const ImportPreview p = readGbxml(document(sp, "", "", c.location), o);
        const ImportedRoom r = onlyRoom(p);
        EXPECT_EQ(r.record.People, c.people);
        EXPECT_EQ(r.record.Electric, c.electric);
        EXPECT_EQ(r.ticked, c.ticked);
        const std::string city =
            r.record.CityName.substr(0, r.record.CityName.find_last_not_of(' ') + 1);
        EXPECT_EQ(city, c.city.empty() ? std::string(model::kDefaultCity) : c.city);
        // The "not found" note must appear exactly for the unknown city, whose room keeps the
        // template's city.
        EXPECT_EQ(mentions(p.notes, "не найден в справочнике"),
                  c.location.find("Атлантида") != std::string::npos);
    }
}

} // namespace
