// A gbXML space as a project record: the floor area and height, the
// rectangular plan turned to carry the external walls, the kind of each
// enclosure, people and appliances. The apertures are placed by
// gbxml_apertures.cpp.
#include "roomimport/gbxml_map.h"
#include "model/fields.h"
#include "model/lists.h"
#include "roomimport/gbxml_apertures.h"

#include <algorithm>
#include <cmath>

namespace brumalo::roomimport::gbxml {

namespace {

// The role a surface plays for a space and what lies beyond it.
enum class Role { None, Wall, Ceiling, Floor, ByTilt };
enum class Beyond { Internal, Outside, Ground, CrawlSpace };

struct TypeRule {
    std::string_view type;
    Role role;
    Beyond beyond;
};
// Each surfaceType of the model. ByTilt: a ceiling of the space its normal
// leaves upwards (the first AdjacentSpaceId), the floor of the other; a
// surface bounding two spaces lies between them, so is internal to both.
constexpr std::array<TypeRule, 15> kTypeRules{{
    {"ExteriorWall", Role::Wall, Beyond::Outside},
    {"InteriorWall", Role::Wall, Beyond::Internal},
    {"UndergroundWall", Role::Wall, Beyond::Internal},
    {"Roof", Role::Ceiling, Beyond::Outside},
    {"Ceiling", Role::ByTilt, Beyond::Internal},
    {"UndergroundCeiling", Role::ByTilt, Beyond::Internal},
    {"InteriorFloor", Role::ByTilt, Beyond::Internal},
    {"SlabOnGrade", Role::Floor, Beyond::Ground},
    {"UndergroundSlab", Role::Floor, Beyond::Ground},
    {"RaisedFloor", Role::Floor, Beyond::CrawlSpace},
    {"ExposedFloor", Role::Floor, Beyond::CrawlSpace},
    {"Air", Role::ByTilt, Beyond::Internal},
    {"Shade", Role::None, Beyond::Internal},
    {"FreestandingColumn", Role::None, Beyond::Internal},
    {"EmbeddedColumn", Role::None, Beyond::Internal},
}};
// A ByTilt surface without a tilt: as the first space sees it.
constexpr std::array<std::pair<std::string_view, Role>, 4> kUntilted{{
    {"Ceiling", Role::Ceiling},
    {"UndergroundCeiling", Role::Ceiling},
    {"InteriorFloor", Role::Floor},
    {"Air", Role::Wall},
}};
// The surfaceType an AdjacentSpaceId may give for its own space.
constexpr std::array<std::pair<std::string_view, Role>, 11> kAdjacentRoles{{
    {"Ceiling", Role::Ceiling},
    {"Roof", Role::Ceiling},
    {"UndergroundCeiling", Role::Ceiling},
    {"Floor", Role::Floor},
    {"InteriorFloor", Role::Floor},
    {"SlabOnGrade", Role::Floor},
    {"UndergroundSlab", Role::Floor},
    {"RaisedFloor", Role::Floor},
    {"ExposedFloor", Role::Floor},
    {"InteriorWall", Role::Wall},
    {"ExteriorWall", Role::Wall},
}};
// The condition types of a space that is not cooled: listed, not ticked.
constexpr std::array<std::string_view, 3> kUncooled{"Unconditioned", "Vented",
                                                    "NaturallyVentedOnly"};

template <class T, std::size_t N>
std::optional<T> lookup(const std::array<std::pair<std::string_view, T>, N>& table,
                        std::string_view key) {
    for (const auto& [k, v] : table)
        if (k == key)
            return v;
    return std::nullopt;
}

Role roleFor(const Surface& f, const TypeRule& rule, std::size_t adjacency) {
    if (const auto own = lookup(kAdjacentRoles, f.adjacent[adjacency].surfaceType))
        return *own;
    if (rule.role != Role::ByTilt)
        return rule.role;
    const bool second = adjacency > 0;
    if (f.shape.tilt) {
        const double t = second ? 180 - *f.shape.tilt : *f.shape.tilt;
        return t < 45 ? Role::Ceiling : t > 135 ? Role::Floor : Role::Wall;
    }
    const Role first = lookup(kUntilted, f.type).value_or(Role::Wall);
    if (!second || first == Role::Wall)
        return first;
    return first == Role::Ceiling ? Role::Floor : Role::Ceiling;
}

double angleBetween(double a, double b) {
    return std::abs(std::fmod(std::fmod(a - b, 360.0) + 540.0, 360.0) - 180.0);
}

// The whole number (mm, W) a field takes: 0 for a negative or NaN value, never
// beyond the fields' largest.
std::int32_t wholeValue(double value) {
    if (!(value >= 0))
        return 0;
    return static_cast<std::int32_t>(std::min(std::round(value), double(model::kFieldMax)));
}

std::string metres(double mm) {
    return decimalText(mm / 1000.0, 1) + " м";
}

// An external wall of the space as the plan takes it.
struct Facade {
    double azimuth;
    double width; // mm
    double area;  // m²
    const Surface* surface;
};

// The positions of the enclosure kinds written here, in lists.h's lists:
// the colours of an external wall or ceiling 1..3 (the ceiling's 4 is an
// attic), a floor over a crawl space 1, on the ground 2.
constexpr std::int16_t kMedium = 2;
constexpr std::int16_t kOverCrawlSpace = 1;
constexpr std::int16_t kOnGround = 2;
static_assert(lists::IntPosWall[1] == "Внешнее (светлое)" &&
              lists::IntPosWall[3] == "Внешнее (тёмное)" &&
              lists::IntPosWall[kMedium] == "Внешнее (среднее)" &&
              lists::IntPosCeiling[4] == lists::Attic &&
              lists::IntPosFloor[kOverCrawlSpace] == "Внешнее (с подпольем)" &&
              lists::IntPosFloor[kOnGround] == lists::OnGround);

// The colour of an external wall or ceiling: the template's own for that
// enclosure, else its first external wall's, else medium.
int externalColour(const model::ProjectRecord& t, int enclosure) {
    if (t.IntPos[enclosure] >= 1 && t.IntPos[enclosure] <= 3)
        return t.IntPos[enclosure];
    for (int k = 1; k <= 4; ++k)
        if (t.IntPos[k] >= 1 && t.IntPos[k] <= 3)
            return t.IntPos[k];
    return kMedium;
}

void setInternal(model::ProjectRecord& r, const model::ProjectRecord& t, int enclosure) {
    r.IntPos[enclosure] = 0;
    r.IntTemp[enclosure] = t.IntPos[enclosure] == 0 ? t.IntTemp[enclosure] : t.RoomTemp;
}

} // namespace

int nearestCompass(double azimuth) {
    int best = 0;
    for (int k = 1; k < 8; ++k)
        if (angleBetween(azimuth, lists::compassDegrees(lists::WallOrient[k])) <
            angleBetween(azimuth, lists::compassDegrees(lists::WallOrient[best])))
            best = k;
    return best;
}

std::optional<SpaceFacts> mapSpace(const Space& space, const std::vector<const Surface*>& surfaces,
                                   const MapContext& context, ImportedRoom& room) {
    const model::ProjectRecord& t = context.options.templ;
    model::ProjectRecord& r = room.record;
    r = t;
    room.problems.insert(room.problems.end(), space.problems.begin(), space.problems.end());
    std::vector<std::string>& notes = room.notes;
    SpaceFacts facts;

    // What bounds the space, by role.
    std::vector<Facade> facades;
    std::vector<std::pair<const Surface*, Beyond>> ceilings, floors;
    double wallHeight = 0, floorByGeometry = 0;
    for (const Surface* f : surfaces) {
        const auto rule = std::find_if(kTypeRules.begin(), kTypeRules.end(),
                                       [&](const TypeRule& x) { return x.type == f->type; });
        if (rule == kTypeRules.end()) {
            notes.push_back("поверхность «" + f->id + "» неизвестного типа «" + f->type +
                            "» не учтена");
            continue;
        }
        for (std::size_t a = 0; a < f->adjacent.size(); ++a) {
            if (f->adjacent[a].spaceId != space.id)
                continue;
            const Role role = roleFor(*f, *rule, a);
            const Beyond beyond = f->adjacent.size() > 1 ? Beyond::Internal : rule->beyond;
            if (role == Role::Wall) {
                wallHeight = std::max(wallHeight, f->shape.polygon ? f->shape.zMax - f->shape.zMin
                                                                   : f->shape.height);
                if (beyond == Beyond::Outside) {
                    if (f->shape.azimuth)
                        facades.push_back({*f->shape.azimuth, f->shape.width, f->shape.area, f});
                    else
                        notes.push_back("у наружной стены «" + f->id +
                                        "» нет азимута: она принята внутренней");
                }
            } else if (role == Role::Ceiling) {
                ceilings.emplace_back(f, beyond);
            } else if (role == Role::Floor) {
                floors.emplace_back(f, beyond);
                floorByGeometry += f->shape.area;
            }
        }
    }

    // Floor area and height.
    double area = 0;
    if (space.area) {
        area = *space.area;
    } else if (space.shellArea || floorByGeometry > 0) {
        area = space.shellArea ? *space.shellArea : floorByGeometry;
        notes.push_back("площадь пола по геометрии: " + decimalText(area, 1) + " м²");
    } else {
        room.problems.push_back("Пространство «" + room.label +
                                "»: площадь не дана (Area) и не выводится из геометрии; "
                                "пространство пропущено.");
        return std::nullopt;
    }
    facts.floorArea = area;
    double height = 0;
    if (space.volume && space.area) {
        height = *space.volume / *space.area * 1000.0;
    } else if (space.shellHeight || wallHeight > 0 || space.volume) {
        height = space.volume        ? *space.volume / area * 1000.0
                 : space.shellHeight ? *space.shellHeight
                                     : wallHeight;
        notes.push_back("высота по геометрии: " + metres(height));
    } else {
        height = t.WallHeight;
        notes.push_back("высота не дана: принята высота образца " + metres(height));
    }
    if (height < model::fields::WallHeight.min) {
        notes.push_back("высота " + metres(height) + " меньше " +
                        metres(model::fields::WallHeight.min) + ": принята " +
                        metres(model::fields::WallHeight.min));
        height = model::fields::WallHeight.min;
    }
    r.RoomLayout = 0;
    r.WallHeight = wholeValue(height);
    facts.height = r.WallHeight;

    // Wall 1's orientation: the one whose four sides take the external walls
    // with the least angular error; of equals, the one whose wall 1 carries
    // the most external wall.
    int best = 0;
    double bestError = INFINITY, bestArea = -1;
    std::vector<int> sideOf(facades.size(), 0), bestSide;
    for (int o = 0; o < 8; ++o) {
        const double w1 = lists::compassDegrees(lists::WallOrient[o]);
        double error = 0, wall1Area = 0;
        for (std::size_t i = 0; i < facades.size(); ++i) {
            int side = 0;
            for (int k = 1; k < 4; ++k)
                if (angleBetween(facades[i].azimuth, w1 + 90 * k) <
                    angleBetween(facades[i].azimuth, w1 + 90 * side))
                    side = k;
            sideOf[i] = side;
            error += angleBetween(facades[i].azimuth, w1 + 90 * side);
            if (side == 0)
                wall1Area += facades[i].area;
        }
        if (error < bestError - 1e-9 || (error < bestError + 1e-9 && wall1Area > bestArea + 1e-9)) {
            best = o, bestError = error, bestArea = wall1Area, bestSide = sideOf;
        }
    }
    r.WallOrient = static_cast<std::int16_t>(best);

    // The sides' lengths: the external walls of a side laid end to end, the
    // longer of two opposite sides; the other pair from the floor area.
    std::array<double, 4> sideWidth{}, sideArea{};
    for (std::size_t i = 0; i < facades.size(); ++i) {
        const Facade& f = facades[i];
        const double width = f.width > 0 ? f.width : f.area * 1.0e6 / height;
        sideWidth[bestSide[i]] += width;
        sideArea[bestSide[i]] += f.area;
        facts.facade[nearestCompass(f.azimuth)] += f.area;
    }
    const double areaMm2 = area * 1.0e6;
    double l1 = std::max(sideWidth[0], sideWidth[2]);
    double l2 = std::max(sideWidth[1], sideWidth[3]);
    if (l1 > 0 && l2 > 0) {
        const bool keepFirst = sideArea[0] + sideArea[2] >= sideArea[1] + sideArea[3];
        const double derived = keepFirst ? areaMm2 / l1 : areaMm2 / l2;
        const double given = keepFirst ? l2 : l1;
        if (std::abs(derived - given) > 0.01 * given)
            notes.push_back(std::string("стена ") + (keepFirst ? "2" : "1") + " по площади пола: " +
                            metres(derived) + " (наружные стены " + metres(given) + ")");
        (keepFirst ? l2 : l1) = derived;
    } else if (l1 > 0) {
        l2 = areaMm2 / l1;
    } else if (l2 > 0) {
        l1 = areaMm2 / l2;
    } else {
        l1 = l2 = std::sqrt(areaMm2);
        notes.push_back("план — квадрат по площади " + decimalText(area, 1) + " м²");
    }
    const double minLength = model::fields::WallLength.min;
    for (int k = 1; k <= 2; ++k) {
        double& l = k == 1 ? l1 : l2;
        double& other = k == 1 ? l2 : l1;
        if (l < minLength) {
            notes.push_back("стена " + std::to_string(k) + " " + metres(l) + " меньше " +
                            metres(minLength) + ": принята " + metres(minLength));
            l = minLength;
            other = std::max(areaMm2 / minLength, minLength);
        }
    }
    if (areaMm2 < minLength * minLength)
        notes.push_back("площадь " + decimalText(area, 1) +
                        " м² меньше наименьшего плана 2,0 × 2,0 м");
    r.WallLength = {0, wholeValue(l1), wholeValue(l2), wholeValue(l1), wholeValue(l2)};

    // The kinds of the enclosures.
    for (int k = 1; k <= 4; ++k) {
        if (sideWidth[k - 1] > 0)
            r.IntPos[k] = static_cast<std::int16_t>(externalColour(t, k));
        else
            setInternal(r, t, k);
    }
    const auto dominant = [](const std::vector<std::pair<const Surface*, Beyond>>& list) {
        std::array<double, 4> byKind{};
        for (const auto& [f, beyond] : list)
            byKind[static_cast<std::size_t>(beyond)] += std::max(f->shape.area, 1e-9);
        return static_cast<Beyond>(std::max_element(byKind.begin(), byKind.end()) - byKind.begin());
    };
    for (const auto& [f, beyond] : ceilings)
        if (beyond == Beyond::Outside)
            facts.roofArea += f->shape.area;
    for (const auto& [f, beyond] : floors)
        if (beyond == Beyond::Ground || beyond == Beyond::CrawlSpace)
            facts.groundArea += f->shape.area;
    if (!ceilings.empty() && dominant(ceilings) == Beyond::Outside)
        r.IntPos[5] = static_cast<std::int16_t>(
            t.IntPos[5] >= 1 && t.IntPos[5] <= 4 ? t.IntPos[5] : externalColour(t, 5));
    else
        setInternal(r, t, 5);
    const Beyond floorKind = floors.empty() ? Beyond::Internal : dominant(floors);
    if (floorKind == Beyond::Ground)
        r.IntPos[6] = kOnGround;
    else if (floorKind == Beyond::CrawlSpace)
        r.IntPos[6] = kOverCrawlSpace;
    else
        setInternal(r, t, 6);

    // Openings of the external walls and the roof.
    std::vector<PlacedOpening> openings;
    for (std::size_t i = 0; i < facades.size(); ++i)
        for (const Opening& o : facades[i].surface->openings)
            openings.push_back({&o, bestSide[i], facades[i].azimuth});
    for (const auto& [f, beyond] : ceilings)
        if (beyond == Beyond::Outside)
            for (const Opening& o : f->openings)
                openings.push_back({&o, 6, 0});
    placeApertures(openings, context, facts, room);

    // People and appliances.
    if (space.people || space.peopleArea) {
        const double people = space.people ? *space.people : area / *space.peopleArea;
        const double whole = std::min(std::round(people), double(model::kFieldMax));
        if (std::abs(whole - people) > 1e-9)
            notes.push_back("людей " + decimalText(people, 1) + ": принято " +
                            decimalText(whole, 0));
        r.People = static_cast<std::int32_t>(whole);
    }
    if (space.equipPerArea || space.lightPerArea) {
        const double watts =
            (space.equipPerArea.value_or(0) + space.lightPerArea.value_or(0)) * area;
        r.Electric = wholeValue(watts);
    }
    if (!context.cityName.empty())
        model::setText(r.CityName, context.cityName, model::kCityNameWidth);
    if (std::find(kUncooled.begin(), kUncooled.end(), space.conditionType) != kUncooled.end()) {
        room.ticked = false;
        notes.push_back("пространство не кондиционируется (conditionType " + space.conditionType +
                        ")");
    }
    return facts;
}

} // namespace brumalo::roomimport::gbxml
