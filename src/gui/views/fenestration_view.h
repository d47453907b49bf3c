#pragma once
// The fenestration view "Проёмы": up to eight apertures, each with its
// product, place, size, number, shading; everything below the product sits
// on the aperture's panel picF(b), hidden while the product is "(нет)".

#include "calc/result_table.h"
#include "views/numeric_field.h"
#include "views/view_context.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <array>

namespace brumalo::views {

class FenestrationView final : public QWidget {
    Q_OBJECT
public:
    explicit FenestrationView(ViewContext& ctx, QWidget* parent = nullptr);
    ~FenestrationView() override;

    // The control that drives a row of the results (the drill-down goes
    // there), or null when the row is not this view's or has no input now.
    [[nodiscard]] QWidget* inputFor(calc::Row row) const;

    // The products' lists, from the table as loaded.
    void fillFenLists();
    void refresh(const project::ShownProject& shown);

    // Index 1..8; element 0 unused.
    std::array<QComboBox*, 9> cboFenName{};
    std::array<QWidget*, 9> picF{};
    std::array<QComboBox*, 9> cboInstPlace{};
    // The compass sign of the wall chosen in cboInstPlace(b), beside it
    // (lblInstOrient(b)); empty for the ceiling or nothing chosen.
    std::array<QLabel*, 9> lblInstOrient{};
    std::array<NumericField*, 9> txtApertHeight{};
    std::array<NumericField*, 9> txtApertWidth{};
    std::array<NumericField*, 9> txtFenNumber{};
    std::array<QComboBox*, 9> cboExtShade{};
    std::array<NumericField*, 9> txtShadePercent{};
    std::array<QComboBox*, 9> cboIntShade{};

private:
    void buildBlock(QWidget* block, int firstAperture);
    void connectHandlers(int b);
    void showShadePercent(int b);
    void showPlaceOrientation(int b);
    void showPlaceOrientations();

    ViewContext& m_ctx;
};

} // namespace brumalo::views
