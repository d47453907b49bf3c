/*
 * Turns the record's list positions into the texts of the fixed lists and builds a CalcInput whose
 * shown names come straight from the record. Each accessor looks up its position with
 * lists::entry. The per-enclosure and per-aperture accessors index the record's arrays with the
 * number given, so that number must lie within those arrays.
 */
#include "calc/calc_input.h"

#include "model/lists.h"
#include "model/text.h"

namespace brumalo::calc {

using lists::entry;

std::string_view CalcInput::layoutText() const {
    return entry(lists::RoomLayout, record.RoomLayout);
}

std::string_view CalcInput::constrText() const {
    return entry(lists::RoomConstr, record.RoomConstr);
}

std::string_view CalcInput::intPosText(int enclosure) const {
    // The list used depends on the enclosure, so the same stored position can read differently for
    // different enclosures.
    return entry(lists::intPosList(enclosure), record.IntPos[static_cast<std::size_t>(enclosure)]);
}

std::string_view CalcInput::wallOrientText(int wall) const {
    // The record holds a single orientation; the text for `wall` is derived from that one entry by
    // lists::wallOrientation.
    return lists::wallOrientation(entry(lists::WallOrient, record.WallOrient), wall);
}

std::string_view CalcInput::placeText(int aperture) const {
    return entry(lists::InstPlace, record.InstPlace[static_cast<std::size_t>(aperture)]);
}

std::string_view CalcInput::extShadeText(int aperture) const {
    return entry(lists::ExtShade, record.ExtShade[static_cast<std::size_t>(aperture)]);
}

std::string_view CalcInput::intShadeText(int aperture) const {
    return entry(lists::IntShade, record.IntShade[static_cast<std::size_t>(aperture)]);
}

std::string_view CalcInput::roomAmbText() const {
    return entry(lists::RoomAmb, record.RoomAmb);
}
std::string_view CalcInput::cracksText() const {
    return entry(lists::Cracks, record.Cracks);
}
std::string_view CalcInput::activityText() const {
    return entry(lists::Activity, record.Activity);
}

CalcInput makeCalcInput(const model::ProjectRecord& record, const Caches& caches,
                        std::int16_t unitSystem) {
    // The shown-name arrays start empty and are filled below.
    CalcInput in{record, caches, unitSystem, {}, {}};
    for (std::size_t i = 0; i < in.isolShown.size(); ++i)
        in.isolShown[i] = model::trimRight(record.IsolName[i]);
    // The loop starts at 1 because element 0 of fenShown is unused and stays empty.
    for (std::size_t b = 1; b < in.fenShown.size(); ++b)
        in.fenShown[b] = model::trimRight(record.FenName[b]);
    return in;
}

} // namespace brumalo::calc
