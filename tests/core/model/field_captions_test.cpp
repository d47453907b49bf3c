#include "model/field_captions.h"
#include "model/project_file.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brumalo::model;

namespace {

struct SingleChange {
    std::function<void(ProjectRecord&)> edit;
    const char* label;
};

const SingleChange kSingleChanges[] = {
    {[](ProjectRecord& r) { r.WallLength[1] = 3000; }, "Длина стены 1"},
    {[](ProjectRecord& r) { r.WallLength[4] = 500; }, "Длина стены 4"},
    {[](ProjectRecord& r) { r.WallHeight = 3000; }, "Высота"},
    {[](ProjectRecord& r) { r.WallOrient = 3; }, "Ориентация стены 1"},
    {[](ProjectRecord& r) { r.RoomConstr = 1; }, "Конструкция помещения"},
    {[](ProjectRecord& r) { r.IntPos[6] = 2; }, "Тип ограждения (пол)"},
    {[](ProjectRecord& r) { r.IntPos[0] = 1; }, "Тип ограждения (стены 5 и 6)"},
    {[](ProjectRecord& r) { r.IsolCount[5] = 3; }, "Количество слоёв теплоизоляции (потолок)"},
    {[](ProjectRecord& r) { r.IntTemp[2] = 18; }, "Температура за ограждением (стена 2)"},
    {[](ProjectRecord& r) { setText(r.IsolName[4], "Пенополистирол", kIsolNameWidth); },
     "Теплоизоляция (стена 4)"},
    {[](ProjectRecord& r) { setText(r.FenName[1], "Окно ПВХ", kFenNameWidth); },
     "Заполнение проёма (проём 1)"},
    {[](ProjectRecord& r) { r.InstPlace[8] = 6; }, "Место установки (проём 8)"},
    {[](ProjectRecord& r) { r.ApertHeight[3] = 1500; }, "Высота проёма (проём 3)"},
    {[](ProjectRecord& r) { r.ShadePercent[2] = 40; }, "Удельная площадь тени (проём 2)"},
    {[](ProjectRecord& r) { r.RoomHum = 55; }, "Относительная влажность воздуха в помещении"},
    {[](ProjectRecord& r) { r.SanNormFlag = 1; }, "Санитарная норма"},
    {[](ProjectRecord& r) { r.MiscDetFlag = 0; }, "Эксплуатационные теплопритоки: подробно"},
    {[](ProjectRecord& r) { setText(r.CityName, "Москва", kCityNameWidth); }, "Город"},
    {[](ProjectRecord& r) { r.Activity = 2; }, "Уровень активности"},
    {[](ProjectRecord& r) { r.Safety = 15; }, "Коэффициент запаса"},
    {[](ProjectRecord& r) { setText(r.CustomerInfo, "ООО «Север»", kInfoWidth); }, "Заказчик"},
    {[](ProjectRecord& r) { setText(r.ProjectInfo, "Офис 101", kInfoWidth); }, "Объект"},
};

// The name and element count of every field of the record, in record order.
struct FieldList {
    std::vector<std::pair<std::string, std::size_t>> fields;
    void i16(const char* n, const std::int16_t*, std::size_t c) { fields.emplace_back(n, c); }
    void i32(const char* n, const std::int32_t*, std::size_t c) { fields.emplace_back(n, c); }
    void text(const char* n, const std::string*, std::size_t c, std::size_t) {
        fields.emplace_back(n, c);
    }
};

// Changes element `k` of the field `name` of the record it visits.
struct ChangeOne {
    std::string name;
    std::size_t k;
    void i16(const char* n, std::int16_t* p, std::size_t) {
        if (name == n)
            p[k] = static_cast<std::int16_t>(p[k] + 1);
    }
    void i32(const char* n, std::int32_t* p, std::size_t) {
        if (name == n)
            p[k] += 1;
    }
    void text(const char* n, std::string* p, std::size_t, std::size_t width) {
        if (name == n)
            setText(p[k], "Ж", width);
    }
};

} // namespace

TEST(EditLabel, SingleFieldChanges) {
    const ProjectRecord before;
    for (const SingleChange& c : kSingleChanges) {
        ProjectRecord after = before;
        c.edit(after);
        EXPECT_EQ(editLabel(before, after), c.label);
        EXPECT_EQ(editLabel(after, before), c.label); // its undoing is named alike
    }
    EXPECT_EQ(editLabel(before, before), "");
}

// An edit that sets several fields is named after the field the user
// changed, or else the first in record order.
TEST(EditLabel, SeveralFieldsAtOnce) {
    const ProjectRecord before;
    ProjectRecord plan = before;
    plan.RoomLayout = 1;
    plan.WallLength[3] = 1500;
    plan.IntPos[0] = 1;
    EXPECT_EQ(editLabel(before, plan), "Конфигурация помещения");

    ProjectRecord copied = before; // a wall length copied to the opposite wall
    copied.WallLength[2] = 2600;
    copied.WallLength[4] = 2600;
    EXPECT_EQ(editLabel(before, copied), "Длина стены 2");
    EXPECT_EQ(editLabel(before, copied, FieldRef{"WallLength", 4}), "Длина стены 4");
    EXPECT_EQ(editLabel(before, plan, FieldRef{"IntPos", 0}), "Тип ограждения (стены 5 и 6)");
    // A field named by the caller that did not change, or is no field: the first.
    EXPECT_EQ(editLabel(before, copied, FieldRef{"WallLength", 1}), "Длина стены 2");
    EXPECT_EQ(editLabel(before, copied, FieldRef{"Nothing", -1}), "Длина стены 2");
    EXPECT_EQ(editLabel(before, copied, FieldRef{"WallLength", 9}), "Длина стены 2");
}

// Every element of every field of the record is found by the bytes it
// changes, and has a caption: a field added to the record without one fails here.
TEST(EditLabel, EveryFieldFoundAndCaptioned) {
    FieldList list;
    const ProjectRecord reset;
    visitFields(reset, list);
    const RecordBytes base = encodeRecord(ProjectRecord{});
    for (const auto& [name, count] : list.fields) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fieldCaption({name, count == 1 ? -1 : 1}).empty());
        // The enclosure arrays (6 or 7 elements) count from 0, the walls (4)
        // and the apertures (8) from 1.
        const int first = count == 4 || count == 8 ? 1 : 0;
        for (std::size_t k = 0; k < count; ++k) {
            ProjectRecord changed;
            visitFields(changed, ChangeOne{name, k});
            const RecordBytes bytes = encodeRecord(changed);
            const std::optional<FieldRef> found = firstChangedField(base, bytes);
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->field, name);
            EXPECT_EQ(found->index, count == 1 ? -1 : first + static_cast<int>(k));
        }
    }
    EXPECT_FALSE(firstChangedField(base, base).has_value());
    // A record cut short reads its missing bytes as zero.
    EXPECT_EQ(firstChangedField(base, std::span(base).first(800)), (FieldRef{"CustomerInfo", -1}));
}
