// The openings of a space as the record's apertures: sizes kept within their
// wall and the fields' ranges, identical ones counted together, more than
// eight merged place by place with their glazed area kept.
#include "roomimport/gbxml_apertures.h"
#include "model/fields.h"
#include "model/lists.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace brumalo::roomimport::gbxml {

namespace {

// The record has eight aperture slots, filled as 1..8.
constexpr std::size_t kApertures = 8;

// Openings of one place and kind with the same rounded size. Width and height are those of one
// opening; area() covers all of them, in mm².
struct Group {
    int place;
    OpeningKind kind;
    double width, height; // mm, of one
    std::int32_t count;
    [[nodiscard]] double area() const { return width * height * count; }
};

std::string metres(double mm) {
    return decimalText(mm / 1000.0, 1) + " м";
}

std::string placeName(int place) {
    return std::string(lists::entry(lists::InstPlace, place));
}

// `value` mm, within the field's least value and `most`, noting a change.
double bounded(double value, double most, const std::string& what, const std::string& whose,
               std::vector<std::string>& notes) {
    // Width and height both use ApertWidth's least value. The upper bound is tested first, so when
    // the wall is shorter than the least value, the wall's length is taken.
    const double least = model::fields::ApertWidth.min;
    if (value > most) {
        notes.push_back(what + " проёма «" + whose + "» " + metres(value) + " больше стены (" +
                        metres(most) + "): принята " + metres(most));
        return most;
    }
    if (value < least) {
        notes.push_back(what + " проёма «" + whose + "» " + decimalText(value, 0) +
                        " мм меньше 25 мм: принято 25 мм");
        return least;
    }
    return value;
}

// Merges the two smallest groups of the place (and kind, when `sameKind`)
// with the most groups into one of their whole area; false when no place
// has two.
bool mergeOnce(std::vector<Group>& groups, bool sameKind, std::set<int>& merged) {
    const auto together = [&](const Group& a, const Group& b) {
        return a.place == b.place && (!sameKind || a.kind == b.kind);
    };
    // `most` starts at 1, so only a place with two or more groups is picked. When counts are
    // equal, the place of the earliest group wins.
    std::size_t pick = groups.size();
    std::ptrdiff_t most = 1;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto n = std::count_if(groups.begin(), groups.end(),
                                     [&](const Group& g) { return together(g, groups[i]); });
        if (n > most)
            most = n, pick = i;
    }
    if (pick == groups.size())
        return false;
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (together(groups[i], groups[pick]))
            members.push_back(i);
    // The two smallest groups by area merge into the slot at the lower index, so the order of the
    // groups is kept. For example, 2 × 1000×1500 and 1 × 800×1200 give count 3, height
    // (1500·2+1200)/3 = 1400 and width 3 960 000/(3·1400) ≈ 943, keeping the total area.
    std::sort(members.begin(), members.end(),
              [&](std::size_t a, std::size_t b) { return groups[a].area() < groups[b].area(); });
    Group& a = groups[std::min(members[0], members[1])];
    const Group b = groups[std::max(members[0], members[1])];
    const double area = a.area() + b.area();
    // The count is capped at the fields' largest value, and the width then carries the area. A
    // door merged with a window becomes a window.
    const std::int32_t count = std::min(a.count + b.count, model::kFieldMax);
    const double height = (a.height * a.count + b.height * b.count) / count;
    a = {a.place, a.kind == b.kind ? a.kind : OpeningKind::Window,
         std::clamp(std::round(area / (count * height)), double(model::fields::ApertWidth.min),
                    double(model::kFieldMax)),
         std::round(height), count};
    // Each place is noted once, however many merges it took.
    merged.insert(a.place);
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(std::max(members[0], members[1])));
    return true;
}

} // namespace

void placeApertures(const std::vector<PlacedOpening>& openings, const MapContext& context,
                    SpaceFacts& facts, ImportedRoom& room) {
    const model::ProjectRecord& t = context.options.templ;
    model::ProjectRecord& r = room.record;
    const std::string& doorProduct = context.options.doorProduct;
    std::vector<Group> groups;
    int doorsOut = 0, windowsOut = 0;
    for (const PlacedOpening& p : openings) {
        const Opening& o = *p.opening;
        double w = o.shape.width, h = o.shape.height;
        // An opening given only an area becomes a square: 2.25 m² gives sides of 1500 mm.
        if ((w <= 0 || h <= 0) && o.shape.area > 0) {
            w = h = std::sqrt(o.shape.area * 1.0e6);
            room.notes.push_back("у проёма «" + o.id + "» нет размеров: принят квадрат " +
                                 metres(w) + " по его площади");
        }
        if (!(w > 0 && h > 0)) {
            room.notes.push_back("у проёма «" + o.id + "» нет размеров: он не учтён");
            continue;
        }
        const double area = w * h / 1.0e6;
        // Doors and windows are counted into facts before any product check, so an opening left
        // out of the apertures still counts in the totals. Roof glazing (place 6) is kept apart
        // from the walls' glazing, which is counted by compass direction.
        if (o.kind == OpeningKind::Door) {
            ++facts.doors;
            facts.doorArea += area;
            if (doorProduct.empty()) {
                ++doorsOut;
                continue;
            }
        } else {
            ++facts.windows;
            facts.windowArea += area;
            (p.place == 6 ? facts.roofGlazing : facts.glazing[nearestCompass(p.azimuth)]) += area;
            if (context.windowProduct.empty()) {
                ++windowsOut;
                continue;
            }
        }
        const bool roof = p.place == 6;
        // Roof openings and even places are bounded by wall 1's length, odd places by wall 2's. On
        // the roof, height is bounded by wall 2 rather than by the room height.
        const double maxW = roof || p.place % 2 == 0 ? r.WallLength[1] : r.WallLength[2];
        const double maxH = roof ? r.WallLength[2] : r.WallHeight;
        // Rounding before grouping lets sizes that differ by a fraction of a millimetre share a
        // group.
        w = std::round(bounded(w, maxW, "ширина", o.id, room.notes));
        h = std::round(bounded(h, maxH, "высота", o.id, room.notes));
        const auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.place == p.place && g.kind == o.kind && g.width == w && g.height == h;
        });
        // A group whose count has reached the fields' largest value starts a new group of the same
        // size.
        if (same != groups.end() && same->count < model::kFieldMax)
            ++same->count;
        else
            groups.push_back({p.place, o.kind, w, h, 1});
    }
    if (doorsOut > 0)
        room.notes.push_back("двери (" + std::to_string(doorsOut) +
                             " шт.) не включены в проёмы: не задан продукт для дверей");
    if (windowsOut > 0)
        room.problems.push_back(
            "Окна (" + std::to_string(windowsOut) +
            " шт.) не включены в проёмы: в справочнике нет продукта остекления.");
    std::set<int> merged;
    // Merging within one kind is tried first; kinds are mixed only when no place has two groups of
    // one kind. Each loop stops at eight groups, or when no place has two.
    while (groups.size() > kApertures && mergeOnce(groups, true, merged)) {
    }
    while (groups.size() > kApertures && mergeOnce(groups, false, merged)) {
    }
    for (const int place : merged)
        room.notes.push_back(placeName(place) +
                             ": проёмы разных размеров объединены (их больше восьми), "
                             "площадь остекления сохранена");

    // Slots beyond the groups take a default record's values, which clears any apertures the
    // template gave the record.
    const model::ProjectRecord reset;
    for (std::size_t i = 1; i <= kApertures; ++i) {
        if (i > groups.size()) {
            r.FenName[i] = reset.FenName[i];
            r.InstPlace[i] = reset.InstPlace[i];
            r.ApertHeight[i] = reset.ApertHeight[i];
            r.ApertWidth[i] = reset.ApertWidth[i];
            r.FenNumber[i] = reset.FenNumber[i];
            r.ExtShade[i] = reset.ExtShade[i];
            r.ShadePercent[i] = reset.ShadePercent[i];
            r.IntShade[i] = reset.IntShade[i];
            continue;
        }
        const Group& g = groups[i - 1];
        const bool door = g.kind == OpeningKind::Door;
        model::setText(r.FenName[i], door ? doorProduct : context.windowProduct,
                       model::kFenNameWidth);
        r.InstPlace[i] = static_cast<std::int16_t>(g.place);
        r.ApertHeight[i] = static_cast<std::int32_t>(g.height);
        r.ApertWidth[i] = static_cast<std::int32_t>(g.width);
        r.FenNumber[i] = g.count;
        // Windows take the shading of the template's first aperture; doors take the defaults.
        r.ExtShade[i] = door ? reset.ExtShade[i] : t.ExtShade[1];
        r.ShadePercent[i] = door ? reset.ShadePercent[i] : t.ShadePercent[1];
        r.IntShade[i] = door ? reset.IntShade[i] : t.IntShade[1];
    }
}

} // namespace brumalo::roomimport::gbxml
