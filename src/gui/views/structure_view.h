#pragma once
// The structure view "Ограждения": plan, height, wall lengths, orientation,
// construction, and per enclosure the insulation, its layers, what lies
// beyond and the temperature or solar share. Walls 5 and 6 (the L-shape) sit
// on the panel picL.

#include "calc/result_table.h"
#include "views/numeric_field.h"
#include "views/room_plan.h"
#include "views/view_context.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <array>

namespace brumalo::views {

class StructureView final : public QWidget {
    Q_OBJECT
public:
    explicit StructureView(ViewContext& ctx, QWidget* parent = nullptr);

    // The control that drives a row of the results (the drill-down goes
    // there), or null when the row is not this view's or has no input now.
    [[nodiscard]] QWidget* inputFor(calc::Row row) const;

    // Connects the insulation table and fills the seven insulation lists.
    void loadIsolLists();
    // Shows the shown project (the structure part of the refresh).
    void refresh(const project::ShownProject& shown);

    QComboBox* cboWallOrient;
    QComboBox* cboRoomLayout;
    QComboBox* cboRoomConstr;
    NumericField* txtWallHeight;
    std::array<NumericField*, 5> txtWallLength{};   // 1, 2
    std::array<NumericField*, 5> txtLWallLength{};  // 3, 4
    std::array<QLabel*, 7> lblWallOrient{};         // 2..6
    std::array<QLabel*, 7> lblWallSign{};           // 1..6: compass sign beside "Стена k"
    std::array<QLabel*, 7> lblWallHeight{};         // 2..6
    std::array<QLabel*, 7> lblWallLength{};         // 5, 6
    std::array<QComboBox*, 7> cboIsolName{};        // 0..6
    std::array<NumericField*, 7> txtIsolCount{};    // 0..6
    std::array<QLabel*, 7> lblIsolThick{};          // 0..6: "× 50 мм" beside the count
    std::array<QComboBox*, 7> cboIntPos{};          // 0..6
    std::array<NumericField*, 7> txtIntTemp{};      // 0..6
    std::array<NumericField*, 6> txtSolarPercent{}; // 0..5
    QWidget* picL;
    RoomPlan* plan;

private:
    void buildLayout();
    void connectHandlers();
    void onWallOrient();
    void onRoomLayout();
    void showLayout(); // what the plan's choice enables and shows
    void showNotches();
    void onIntPos(int i);
    void onIsolName(int i, const std::string& text);
    void showLayerThickness(int i);
    void showNotch(int wall, std::int32_t a, std::int32_t b);
    [[nodiscard]] model::ProjectRecord& rec() const;

    ViewContext& m_ctx;
};

} // namespace brumalo::views
