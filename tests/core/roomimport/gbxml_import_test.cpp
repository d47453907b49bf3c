// The gbXML import: each mapping rule as a table of small documents built
// here, the fixtures of tests/core/roomimport/gbxml as whole exports (their
// rooms keep the file's floor area, glazing, people and appliances, and
// calculate), and every kind of bad input said in words with the rest
// imported.
#include "model/errors.h"
#include "model/lists.h"
#include "project/run_project.h"
#include "roomimport/gbxml_import.h"
#include "shipped_tables.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace brumalo;
using namespace brumalo::roomimport;

namespace {

const std::string kFixtures = BRUMALO_SOURCE_DIR "/tests/core/roomimport/gbxml/";

std::string fixture(const std::string& name) {
    return test::readAll(kFixtures + name);
}

ImportOptions shippedOptions() {
    ImportOptions o;
    o.tables = &test::shippedTables();
    return o;
}

// --- Small documents ------------------------------------------------------

std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

std::string window(const std::string& id, double w, double h,
                   const std::string& type = "FixedWindow") {
    return "<Opening id=\"" + id + "\" openingType=\"" + type + "\"><RectangularGeometry><Width>" +
           num(w) + "</Width><Height>" + num(h) + "</Height></RectangularGeometry></Opening>";
}

// A surface bounding `spaces` (each "id" or "id:surfaceType").
std::string surface(const std::string& id, const std::string& type,
                    const std::vector<std::string>& spaces, double azimuth, double tilt, double w,
                    double h, const std::string& openings = "") {
    std::string s = "<Surface id=\"" + id + "\" surfaceType=\"" + type + "\">";
    for (const std::string& sp : spaces) {
        const auto colon = sp.find(':');
        s += "<AdjacentSpaceId spaceIdRef=\"" + sp.substr(0, colon) + "\"" +
             (colon == std::string::npos ? "" : " surfaceType=\"" + sp.substr(colon + 1) + "\"") +
             "/>";
    }
    return s + "<RectangularGeometry><Azimuth>" + num(azimuth) + "</Azimuth><Tilt>" + num(tilt) +
           "</Tilt><Width>" + num(w) + "</Width><Height>" + num(h) +
           "</Height></RectangularGeometry>" + openings + "</Surface>";
}

std::string space(const std::string& id, double area, double volume, const std::string& more = "") {
    return "<Space id=\"" + id + "\"><Name>" + id + "</Name><Area>" + num(area) +
           "</Area><Volume>" + num(volume) + "</Volume>" + more + "</Space>";
}

std::string document(const std::string& spaces, const std::string& surfaces,
                     const std::string& rootAttributes = "", const std::string& location = "") {
    return "<?xml version=\"1.0\"?><gbXML xmlns=\"http://www.gbxml.org/schema\" " +
           rootAttributes + "><Campus id=\"c\">" + location + "<Building id=\"b\">" + spaces +
           "</Building>" + surfaces + "</Campus></gbXML>";
}

const ImportedRoom& onlyRoom(const ImportPreview& p) {
    EXPECT_EQ(p.rooms.size(), 1u) << (p.problems.empty() ? "" : p.problems.front());
    static const ImportedRoom none;
    return p.rooms.empty() ? none : p.rooms.front();
}

const ImportedRoom* roomOf(const ImportPreview& p, const std::string& id) {
    for (const ImportedRoom& r : p.rooms)
        if (r.id == id)
            return &r;
    return nullptr;
}

bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts)
        all += t + " | ";
    return all;
}

// The glazed area of a record's windows by the compass direction of their
// wall (lists::WallOrient order), the ceiling's at index 8, m².
std::array<double, 9> glazingOf(const model::ProjectRecord& r, std::string_view windowProduct) {
    std::array<double, 9> out{};
    const std::string_view wall1 = lists::WallOrient[r.WallOrient];
    for (int i = 1; i <= 8; ++i) {
        if (r.FenName[i].rfind(windowProduct, 0) != 0)
            continue;
        const double a = double(r.ApertHeight[i]) * r.ApertWidth[i] * r.FenNumber[i] / 1e6;
        const int wall = lists::wallOfPlace(r.InstPlace[i]);
        if (wall == 0) {
            out[8] += a;
            continue;
        }
        const std::string_view o = wall == 1 ? wall1 : lists::wallOrientation(wall1, wall);
        out[static_cast<std::size_t>(lists::indexOf(lists::WallOrient, o))] += a;
    }
    return out;
}

// --- Mapping rules --------------------------------------------------------

TEST(GbxmlUnits, LengthsAreasAndVolumesInTheFilesUnits) {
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
        {"lengthUnit=\"Millimeters\" areaUnit=\"SquareMillimeters\" volumeUnit=\"CubicMillimeters\"",
         24e6, 72e9, 6000, 6000, 4000, 3000},
        {"lengthUnit=\"Centimeters\" areaUnit=\"SquareCentimeters\" volumeUnit=\"CubicCentimeters\"",
         240000, 72e6, 600, 6000, 4000, 3000},
        {"lengthUnit=\"Inches\" areaUnit=\"SquareInches\" volumeUnit=\"CubicInches\"", 86400,
         10368000, 360, 9144, 6096, 3048},
        {"lengthUnit=\"Yards\" areaUnit=\"SquareYards\" volumeUnit=\"CubicYards\"", 40, 160, 10, 9144,
         3658, 3658},
        {"lengthUnit=\"Kilometers\" areaUnit=\"SquareKilometers\" volumeUnit=\"CubicKilometers\"",
         24e-6, 72e-9, 0.006, 6000, 4000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        const ImportPreview p = readGbxml(
            document(space("s", c.area, c.volume),
                     surface("w", "ExteriorWall", {"s"}, 0, 90, c.wallWidth, c.wallWidth / 2)),
            c.units),
            shippedOptions());
        const ImportedRoom& r = onlyRoom(p);
        EXPECT_TRUE(p.problems.empty()) << joined(p.problems);
        EXPECT_NEAR(r.record.WallLength[1], c.length1, 1);
        EXPECT_NEAR(r.record.WallLength[2], c.length2, 1);
        EXPECT_NEAR(r.record.WallHeight, c.height, 1);
    }
    const ImportPreview odd = readGbxml(
        document(space("s", 24, 72), "", "lengthUnit=\"Furlongs\""), shippedOptions());
    EXPECT_TRUE(mentions(odd.problems, "«Furlongs»")) << joined(odd.problems);
    EXPECT_EQ(odd.rooms.size(), 1u);
}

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
    const double r = std::sqrt(0.5);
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
        SCOPED_TRACE(std::string(c.cad ? c.cad : "-") + " " + c.wall.substr(0, 60) + " → " + c.wall1);
        const std::string location =
            c.cad ? std::string("<Location><CADModelAzimuth>") + c.cad + "</CADModelAzimuth></Location>"
                  : "";
        const ImportPreview p =
            readGbxml(document(space("s", 20, 60), c.wall, "", location), shippedOptions());
        const ImportedRoom& room = onlyRoom(p);
        EXPECT_EQ(lists::WallOrient[room.record.WallOrient], c.wall1);
        EXPECT_EQ(room.record.IntPos[1], 2) << "wall 1 carries the external wall";
        EXPECT_EQ(room.record.IntPos[3], 0);
    }
}

TEST(GbxmlPlan, TheEightOrientationsAndTheSidesTheWallsGoTo) {
    // One external wall facing each direction of the list: wall 1 faces it.
    for (int o = 0; o < 8; ++o) {
        const double az = lists::compassDegrees(lists::WallOrient[o]);
        const ImportPreview p = readGbxml(
            document(space("s", 20, 60), surface("w", "ExteriorWall", {"s"}, az + 10, 90, 5, 3)),
            shippedOptions());
        const ImportedRoom& r = onlyRoom(p);
        EXPECT_EQ(r.record.WallOrient, o) << az;
        EXPECT_EQ(r.record.IntPos[1], 2) << az;
        for (int k = 2; k <= 4; ++k)
            EXPECT_EQ(r.record.IntPos[k], 0) << az << " wall " << k;
    }
    // Walls facing south (two pieces, laid end to end) and west: the south
    // side is wall 1 (more wall), west is wall 2 (90° clockwise of south);
    // wall 2's length comes from the area, walls 3 and 4 equal 1 and 2.
    const ImportPreview p = readGbxml(
        document(space("s", 30, 90),
                 surface("s1", "ExteriorWall", {"s"}, 178, 90, 2, 3) +
                     surface("s2", "ExteriorWall", {"s"}, 182, 90, 4, 3) +
                     surface("w", "ExteriorWall", {"s"}, 272, 90, 4, 3)),
        shippedOptions());
    const model::ProjectRecord& r = onlyRoom(p).record;
    EXPECT_EQ(lists::WallOrient[r.WallOrient], "Юг");
    EXPECT_EQ(r.WallLength[1], 6000);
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
    const Case cases[] = {
        {20, 36, 5, 5000, 4000, 2000, "высота 1,8 м меньше 2,0 м: принята 2,0 м"},
        {12, 36, 8, 6000, 2000, 3000, "стена 2 1,5 м меньше 2,0 м: принята 2,0 м"},
        {3, 9, 1, 2000, 2000, 3000, "меньше наименьшего плана"},
        {16, 48, 0, 4000, 4000, 3000, "план — квадрат по площади 16,0 м²"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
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

TEST(GbxmlEnclosures, SurfaceTypesToEnclosureKinds) {
    struct Case {
        const char* type;
        double tilt;
        int enclosure; // 1 wall 1, 5 ceiling, 6 floor
        std::int16_t intPos;
    };
    // The template's own kinds: a dark wall 2, a light ceiling.
    const Case cases[] = {
        {"ExteriorWall", 90, 1, 3},   {"InteriorWall", 90, 1, 0}, {"UndergroundWall", 90, 1, 0},
        {"Roof", 0, 5, 1},            {"Ceiling", 0, 5, 0},       {"SlabOnGrade", 180, 6, 2},
        {"UndergroundSlab", 180, 6, 2}, {"RaisedFloor", 180, 6, 1}, {"ExposedFloor", 180, 6, 1},
        {"InteriorFloor", 180, 6, 0}, {"Shade", 90, 1, 0},
    };
    ImportOptions o = shippedOptions();
    o.templ.IntPos = {0, 0, 3, 0, 0, 1, 0};
    o.templ.IntPos[6] = 2; // a floor on the ground the file's internal floor overrides
    o.templ.RoomTemp = 23;
    o.templ.IntTemp[1] = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ImportedRoom& r = onlyRoom(readGbxml(
            document(space("s", 20, 60), surface("x", c.type, {"s"}, 0, c.tilt, 5, 4)), o));
        EXPECT_EQ(r.record.IntPos[c.enclosure], c.intPos);
        if (c.intPos == 0) // the template's wall 1 is internal at 30 °C, the rest at the room's
            EXPECT_EQ(r.record.IntTemp[c.enclosure], c.enclosure == 1 ? 30 : 23);
    }
    // No external wall or roof in the template: medium.
    const ImportedRoom& plain = onlyRoom(readGbxml(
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
        const ImportPreview p = readGbxml(
            document(space("low", 20, 60) + space("up", 20, 60),
                     mid + surface("slab", "SlabOnGrade", {"low"}, 0, 180, 5, 4) +
                         surface("roof", "Roof", {"up"}, 0, 0, 5, 4) +
                         surface("wall", "ExteriorWall", {"low", "up"}, 90, 90, 5, 3)),
            shippedOptions());
        const ImportedRoom* low = roomOf(p, "low");
        const ImportedRoom* up = roomOf(p, "up");
        ASSERT_TRUE(low && up);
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
    double northArea = 0;
    for (int i = 0; i < 10; ++i) {
        north += window("n" + std::to_string(i), 0.5 + 0.1 * i, 1.2);
        northArea += (0.5 + 0.1 * i) * 1.2;
    }
    const ImportPreview p = readGbxml(
        document(space("s", 60, 180),
                 surface("n", "ExteriorWall", {"s"}, 0, 90, 10, 3, north) +
                     surface("e", "ExteriorWall", {"s"}, 90, 90, 6, 3,
                             window("e1", 1, 1.5) + window("e2", 1, 1.5)) +
                     surface("r", "Roof", {"s"}, 0, 0, 10, 6, window("sky", 1, 1, "FixedSkylight"))),
        shippedOptions());
    const ImportedRoom& r = onlyRoom(p);
    const std::string product = test::shippedTables().fen.entries()[1];
    std::map<int, double> byPlace;
    std::map<int, int> apertures;
    for (int i = 1; i <= 8; ++i) {
        ASSERT_EQ(r.record.FenName[i].rfind(product, 0), 0u) << i;
        byPlace[r.record.InstPlace[i]] +=
            double(r.record.ApertHeight[i]) * r.record.ApertWidth[i] * r.record.FenNumber[i] / 1e6;
        ++apertures[r.record.InstPlace[i]];
    }
    EXPECT_NEAR(byPlace[0], northArea, northArea * 0.005);
    EXPECT_NEAR(byPlace[1], 3.0, 1e-9); // east is wall 2 of a north wall 1
    EXPECT_NEAR(byPlace[6], 1.0, 1e-9);
    EXPECT_EQ(apertures[1], 1);
    EXPECT_EQ(apertures[0], 6);
    EXPECT_TRUE(mentions(r.notes, "Стена 1: проёмы разных размеров объединены")) << joined(r.notes);
}

TEST(GbxmlApertures, ProductsDoorsAndSizesOutOfRange) {
    const std::string walls = surface(
        "n", "ExteriorWall", {"s"}, 0, 90, 5, 3,
        window("w", 1.2, 1.5) + window("d", 0.9, 2.1, "NonSlidingDoor") +
            window("big", 7, 1.5) + window("tiny", 0.01, 1.5));
    const std::vector<std::string>& fen = test::shippedTables().fen.entries();
    struct Case {
        std::string templateProduct, windowProduct, doorProduct, expectedWindow;
        int apertures;
    };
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
        const ImportedRoom& r = onlyRoom(readGbxml(document(space("s", 20, 60), walls), o));
        int used = 0;
        for (int i = 1; i <= 8; ++i) {
            const std::string name = r.record.FenName[i].substr(0, r.record.FenName[i].find_last_not_of(' ') + 1);
            if (name == model::kNone)
                continue;
            ++used;
            const bool door = r.record.ApertHeight[i] == 2100;
            EXPECT_EQ(name, door ? c.doorProduct : c.expectedWindow) << i;
        }
        EXPECT_EQ(used, c.apertures);
        EXPECT_EQ(mentions(r.notes, "двери (1 шт.) не включены"), c.doorProduct.empty());
        // Wider than its 5 m wall, narrower than 25 mm: the nearest taken, said.
        EXPECT_TRUE(mentions(r.notes, "ширина проёма «big» 7,0 м больше стены (5,0 м): принята 5,0 м"))
            << joined(r.notes);
        EXPECT_TRUE(mentions(r.notes, "ширина проёма «tiny» 10 мм меньше 25 мм")) << joined(r.notes);
        EXPECT_EQ(r.cells[6], "1 шт., 1,9 м²"); // the door, listed apart
    }
}

TEST(GbxmlSpace, PeopleAppliancesConditioningAndTheCity) {
    struct Case {
        std::string more, conditionType, location;
        std::int32_t people, electric;
        bool ticked;
        std::string city; // trimmed CityName expected; empty: the template's
    };
    const Case cases[] = {
        {"<PeopleNumber unit=\"NumberOfPeople\">4</PeopleNumber>", "HeatedAndCooled", "<Location><Name>Сочи</Name></Location>", 4, 150, true, "Сочи"},
        {"<PeopleNumber>2.4</PeopleNumber><EquipPowerPerArea unit=\"WattPerSquareMeter\">10</EquipPowerPerArea>",
         "Cooled", "<Location><Name>Москва, Россия</Name></Location>", 2, 200, true, "Москва"},
        {"<PeopleNumber unit=\"SquareMPerPerson\">5</PeopleNumber><LightPowerPerArea unit=\"WattPerSquareFoot\">1</LightPowerPerArea>",
         "Unconditioned", "<Location><Name>Атлантида</Name></Location>", 4, 215, false, ""},
        {"", "Vented", "", 7, 150, false, ""},
        {"", "NaturallyVentedOnly", "", 7, 150, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.more + c.conditionType);
        ImportOptions o = shippedOptions();
        o.templ.People = 7;
        o.templ.Electric = 150;
        const std::string sp = "<Space id=\"s\" conditionType=\"" + c.conditionType +
                               "\"><Area>20</Area><Volume>60</Volume>" + c.more + "</Space>";
        const ImportPreview p = readGbxml(document(sp, "", "", c.location), o);
        const ImportedRoom& r = onlyRoom(p);
        EXPECT_EQ(r.record.People, c.people);
        EXPECT_EQ(r.record.Electric, c.electric);
        EXPECT_EQ(r.ticked, c.ticked);
        const std::string city = r.record.CityName.substr(0, r.record.CityName.find_last_not_of(' ') + 1);
        EXPECT_EQ(city, c.city.empty() ? std::string(model::kDefaultCity) : c.city);
        EXPECT_EQ(mentions(p.notes, "не найден в справочнике"), c.location.find("Атлантида") != std::string::npos);
    }
}

// --- The fixtures as whole exports ------------------------------------------

struct Expected {
    const char* file;
    const char* id;
    double area; // m²
    std::int32_t people, electric;
    bool ticked;
    // Glazing by compass direction (lists::WallOrient order), then the roof's, m².
    std::array<double, 9> glazing;
};

constexpr double kFt2 = 0.09290304;
const Expected kExports[] = {
    {"corner_office.xml", "sp-101", 24, 3, 432, true, {0, 1.2, 3.6, 0, 0, 0, 0, 0, 0}},
    {"floor_feet.xml", "sp-a", 600 * kFt2, 4, 1080, true,
     {0, 0, 0, 0, 0, 0, 60 * kFt2, 20 * kFt2, 16 * kFt2}},
    {"floor_feet.xml", "sp-b", 400 * kFt2, 7, 200, true, {0, 0, 0, 0, 0, 0, 30 * kFt2, 0, 0}},
    {"floor_feet.xml", "sp-c", 200 * kFt2, 0, 0, false, {}},
    {"planar_only.xml", "sp-1", 20, 0, 0, true, {0, 0, 3, 0, 0, 0, 0, 0, 0}},
};

TEST(GbxmlExports, RoomsKeepTheFilesAreaGlazingPeopleAndAppliancesAndCalculate) {
    refdb::RefTables& tables = test::shippedTables();
    const std::string product = tables.fen.entries()[1];
    for (const Expected& e : kExports) {
        SCOPED_TRACE(std::string(e.file) + " " + e.id);
        const ImportPreview p = readGbxml(fixture(e.file), shippedOptions());
        EXPECT_TRUE(p.problems.empty()) << joined(p.problems);
        const ImportedRoom* room = roomOf(p, e.id);
        ASSERT_NE(room, nullptr);
        const model::ProjectRecord& r = room->record;
        EXPECT_NEAR(double(r.WallLength[1]) * r.WallLength[2] / 1e6, e.area, e.area * 0.01);
        EXPECT_EQ(r.People, e.people);
        EXPECT_NEAR(r.Electric, e.electric, 1);
        EXPECT_EQ(room->ticked, e.ticked);
        const std::array<double, 9> glazing = glazingOf(r, product);
        for (std::size_t k = 0; k < glazing.size(); ++k)
            EXPECT_NEAR(glazing[k], e.glazing[k], 0.001) << "direction " << k;
        EXPECT_EQ(room->cells.size(), p.columns.size());
        if (room->ticked) {
            const project::ProjectRun run = project::runProject(r, tables, 0, room->fileName);
            EXPECT_FALSE(run.failure) << run.failure->text;
            EXPECT_NEAR(run.floorArea, e.area, e.area * 0.01);
        }
    }
}

TEST(GbxmlExports, NamesStoreysAndThePreviewsCells) {
    const ImportPreview si = readGbxml(fixture("corner_office.xml"), shippedOptions());
    const ImportedRoom& office = onlyRoom(si);
    EXPECT_EQ(office.label, "Офис");
    EXPECT_EQ(office.fileName, "101 Офис");
    EXPECT_EQ(lists::WallOrient[office.record.WallOrient], "Юг");
    EXPECT_EQ(si.columns[2], "Площадь, м²");
    const std::vector<std::string> cells = {"Офис", "Этаж 1", "24,0", "3,00", "В 12,0; Ю 18,0 м²",
                                            "3 шт., 4,8 м²", "—", "грунт 24,0 м²", "3", "432", ""};
    EXPECT_EQ(office.cells, cells);

    ImportOptions us = shippedOptions();
    us.unitSystem = model::kAmerican;
    const ImportPreview p = readGbxml(fixture("floor_feet.xml"), us);
    const ImportedRoom* a = roomOf(p, "sp-a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(p.columns[2], "Площадь, ft²");
    EXPECT_EQ(a->fileName, "Open office");
    EXPECT_EQ(a->cells[1], "Level 2");
    EXPECT_EQ(a->cells[2], "600,0");
    EXPECT_EQ(a->cells[3], "10,00");
    EXPECT_EQ(a->cells[4], "ЮЗ 300,0; СЗ 200,0 ft²");
    EXPECT_EQ(a->cells[5], "5 шт., 96,0 ft²");
    EXPECT_EQ(a->cells[6], "1 шт., 21,0 ft²");
    EXPECT_EQ(a->cells[7], "кровля 600,0; грунт 600,0 ft²");
    const ImportedRoom* b = roomOf(p, "sp-b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(mentions(b->notes, "людей 6,5: принято 7")) << joined(b->notes);
}

// --- Bad input ----------------------------------------------------------------

TEST(GbxmlBadInput, EachSaidInWordsWithTheRestImported) {
    struct Case {
        const char* file;
        const char* problem; // part of a problem of the file or of a room
        std::size_t rooms;
    };
    const Case cases[] = {
        {"not_gbxml.xml", "не является документом gbXML: его корневой элемент «html»", 0},
        {"malformed.xml", "(строка 6)", 0},
        {"no_area.xml", "Пространство «Пустое»: площадь не дана (Area)", 1},
        {"missing_space.xml", "Поверхность «wall-ghost»: AdjacentSpaceId называет пространство «sp-ghost»", 1},
        {"not_a_number.xml", "Пространство «Офис»: элемент Area «abc» не является числом", 1},
        {"not_a_number.xml", "проём «win-1»: элемент Width «1,5» не является числом", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportPreview p = readGbxml(fixture(c.file), shippedOptions());
        std::vector<std::string> all = p.problems;
        for (const ImportedRoom& r : p.rooms)
            all.insert(all.end(), r.problems.begin(), r.problems.end());
        EXPECT_TRUE(mentions(all, c.problem)) << joined(all);
        EXPECT_EQ(p.rooms.size(), c.rooms);
        for (const ImportedRoom& r : p.rooms) {
            const project::ProjectRun run =
                project::runProject(r.record, test::shippedTables(), 0, r.fileName);
            EXPECT_FALSE(run.failure) << run.failure->text;
        }
    }
    // The damaged number's room still has its floor area, from the slab.
    const ImportPreview p = readGbxml(fixture("not_a_number.xml"), shippedOptions());
    const model::ProjectRecord& r = onlyRoom(p).record;
    EXPECT_NEAR(double(r.WallLength[1]) * r.WallLength[2] / 1e6, 20, 0.2);
    EXPECT_EQ(r.People, 2);
    EXPECT_TRUE(readGbxml("", {}).problems.size() == 1);
    EXPECT_TRUE(readGbxml("\xef\xbb\xbf<gbXML/>", {}).problems.size() == 1); // no spaces
}

TEST(GbxmlBadInput, ProgressIsToldAndCanStopTheReading) {
    std::vector<double> told;
    ImportOptions o = shippedOptions();
    o.progress = [&](double share) {
        told.push_back(share);
        return true;
    };
    EXPECT_EQ(readGbxml(fixture("floor_feet.xml"), o).rooms.size(), 3u);
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told.front(), 0);
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_LE(told[i - 1], told[i]);
    EXPECT_LT(told.back(), 1.0 + 1e-12);

    int calls = 0;
    o.progress = [&](double) { return ++calls < 3; };
    const ImportPreview stopped = readGbxml(fixture("floor_feet.xml"), o);
    EXPECT_EQ(stopped.rooms.size(), 1u);
    EXPECT_TRUE(mentions(stopped.problems, "остановлено")) << joined(stopped.problems);
}

class GbxmlFile : public TempFolder {};

TEST_F(GbxmlFile, ReadsFromAFolderWithACyrillicNameAndRefusesAMissingFile) {
    std::filesystem::create_directories(dir / os::pathFromUtf8("модели здания"));
    const std::string file = path("модели здания/офис.xml");
    test::writeAll(file, fixture("corner_office.xml"));
    const ImportPreview p = readGbxmlFile(file, shippedOptions());
    EXPECT_EQ(onlyRoom(p).fileName, "101 Офис");
    EXPECT_THROW((void)readGbxmlFile(path("нет такого.xml"), shippedOptions()), FileError);
}

} // namespace
