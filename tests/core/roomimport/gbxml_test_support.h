/*
 * Builds small gbXML documents from string pieces for the import tests, finds fixture files under
 * the source tree, gives import options that point at the shipped tables, and looks up rooms and
 * messages in an ImportPreview. The builders nest: window output goes into surface's openings
 * argument, and space and surface output go into document, which puts the spaces inside Building
 * and the surfaces beside it under Campus.
 */
#pragma once
// What the gbXML import tests share: the fixtures, the options with the
// shipped tables, small gbXML documents built from parts, and lookups in a
// preview.

#include "roomimport/gbxml_import.h"
#include "shipped_tables.h"
#include "temp_folder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brumalo::test::gbxml {

using roomimport::ImportedRoom;
using roomimport::ImportOptions;
using roomimport::ImportPreview;

// BRUMALO_SOURCE_DIR has to expand to a string literal, because it is joined to the path by
// literal concatenation; the trailing slash lets fixture append a bare file name.
inline const std::string kFixtures = BRUMALO_SOURCE_DIR "/tests/core/roomimport/gbxml/";

inline std::string fixture(const std::string& name) {
    return readAll(kFixtures + name);
}

inline ImportOptions shippedOptions() {
    ImportOptions o;
    // Only the address of shippedTables()'s result is stored, so that object has to outlive the
    // returned options.
    o.tables = &shippedTables();
    return o;
}

inline std::string num(double v) {
    char text[32];
    // %.12g keeps up to twelve significant digits and drops trailing zeros, so 3.0 prints as 3 and
    // 2.5 as 2.5; even with a sign and an exponent this fits the 32-byte buffer.
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

inline std::string window(const std::string& id, double w, double h,
                          const std::string& type = "FixedWindow") {
    return "<Opening id=\"" + id + "\" openingType=\"" + type + "\"><RectangularGeometry><Width>" +
           num(w) + "</Width><Height>" + num(h) + "</Height></RectangularGeometry></Opening>";
}

// A surface bounding `spaces` (each "id" or "id:surfaceType").
inline std::string surface(const std::string& id, const std::string& type,
                           const std::vector<std::string>& spaces, double azimuth, double tilt,
                           double w, double h, const std::string& openings = "") {
    std::string s = "<Surface id=\"" + id + "\" surfaceType=\"" + type + "\">";
    for (const std::string& sp : spaces) {
        // With no colon, find gives npos, substr(0, npos) takes the whole text and no surfaceType
        // attribute is written; "s1:Ceiling" gives spaceIdRef s1 with surfaceType Ceiling.
        const auto colon = sp.find(':');
        s += "<AdjacentSpaceId spaceIdRef=\"" + sp.substr(0, colon) + "\"" +
             (colon == std::string::npos ? "" : " surfaceType=\"" + sp.substr(colon + 1) + "\"") +
             "/>";
    }
    return s + "<RectangularGeometry><Azimuth>" + num(azimuth) + "</Azimuth><Tilt>" + num(tilt) +
           "</Tilt><Width>" + num(w) + "</Width><Height>" + num(h) +
           "</Height></RectangularGeometry>" + openings + "</Surface>";
}

inline std::string space(const std::string& id, double area, double volume,
                         const std::string& more = "") {
    return "<Space id=\"" + id + "\"><Name>" + id + "</Name><Area>" + num(area) +
           "</Area><Volume>" + num(volume) + "</Volume>" + more + "</Space>";
}

inline std::string document(const std::string& spaces, const std::string& surfaces,
                            const std::string& rootAttributes = "",
                            const std::string& location = "") {
    return "<?xml version=\"1.0\"?><gbXML xmlns=\"http://www.gbxml.org/schema\" " + rootAttributes +
           "><Campus id=\"c\">" + location + "<Building id=\"b\">" + spaces + "</Building>" +
           surfaces + "</Campus></gbXML>";
}

// The one room of `p` (a copy: `p` may be a temporary), or an empty one.
inline ImportedRoom onlyRoom(const ImportPreview& p) {
    // A count mismatch is reported with the first preview problem, if there is one, but the test
    // does not stop, so the line below needs the empty fallback.
    EXPECT_EQ(p.rooms.size(), 1u) << (p.problems.empty() ? "" : p.problems.front());
    return p.rooms.empty() ? ImportedRoom{} : p.rooms.front();
}

// The pointer points into p.rooms and is valid only while p lives; it is nullptr when no room has
// that id, and the first match wins on duplicates.
inline const ImportedRoom* roomOf(const ImportPreview& p, const std::string& id) {
    for (const ImportedRoom& r : p.rooms)
        if (r.id == id)
            return &r;
    return nullptr;
}

inline bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

inline std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts)
        all += t + " | ";
    return all;
}

} // namespace brumalo::test::gbxml
