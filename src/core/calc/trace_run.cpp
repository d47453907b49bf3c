// The audit trails of the run itself: the sums and totals of both tables,
// the safety margin, the texts written into the cells, and the shares.
#include "calc/trace_components.h"
#include "model/lists.h"
#include "model/number_text.h"

#include <array>

namespace brumalo::calc {

namespace {

// A second local copy of the operand formatter, so totals read like the component trails.
std::string num(double v) {
    return operand(v);
}

// "Q(Через стену 1) + …" and "1667.36 + …" over the rows that were evaluated
// (those with a trail), taking each row's total or solar part.
struct Sum {
    // The formula with row captions and the numbers line with their figures, term for term in the
    // same order.
    std::string formula, numbers;
};
// Walks the rows in array order, skipping any whose trail has no steps, and takes each row's solar
// part or total. Two rows at 1667.36 and 500 give "Q(…) + Q(…)" and "1667.36 + 500"; with no rows
// both read "0".
template <std::size_t N> Sum sumOf(const Trace& trace, const std::array<Row, N>& rows, bool solar) {
    Sum s;
    for (Row row : rows) {
        const Trail& t = trace.of(row);
        if (t.steps.empty())
            continue;
        const std::string sep = s.formula.empty() ? "" : " + ";
        s.formula += sep + (solar ? "Q_sol(" : "Q(") + std::string(rowCaption(row)) + ")";
        s.numbers += sep + num(solar ? t.solar : t.total);
    }
    if (s.formula.empty())
        s.formula = s.numbers = "0";
    return s;
}

// The value shown is the run's own figure, not a sum of the strings.
void sumStep(Trail& t, const std::string& label, const std::string& symbol, const Sum& s,
             double value) {
    t.step(label, symbol, s.formula, s.numbers, value, Qty::Heat);
}

// The rows that the run left empty, with the reason.
void notApplied(const CalcInput& in, Trace& trace) {
    // Walls 5 and 6 are noted as absent only for a rectangular layout.
    if (in.layoutText() == lists::Rectangular)
        trace.of(Row::Wall0).note("Помещение прямоугольное: стен 5 и 6 нет");
    // With MiscDetFlag 1 the percentage row gets the note; otherwise each detailed service row
    // does.
    if (in.record.MiscDetFlag == 1) {
        trace.of(Row::Service)
            .note("Эксплуатационные теплопритоки заданы подробно: см. строки инфильтрации, "
                  "людей, эл. приборов и различных источников");
    } else {
        for (Row row : kDetailedServiceRows)
            trace.of(row).note("Эксплуатационные теплопритоки заданы процентом: см. строку "
                               "«Эксплуатационный»");
    }
}

// The cell texts and the shares, as the run wrote them.
void cellsAndShares(const ResultTable& table, Trace& trace) {
    // Copies every row's cell text and share text from the table, then builds a share calculation
    // for rows that show a value.
    for (int k = 0; k < kRowCount; ++k) {
        const auto row = static_cast<Row>(k);
        Trail& t = trace.of(row);
        t.shown = table.value(row);
        t.shareShown = table.share(row);
        // Total and CoolingLoad are the two denominators and get no share of their own; rows with
        // an empty cell get none either.
        if (row == Row::Total || row == Row::CoolingLoad || t.shown.empty())
            continue;
        // Category rows are shares of the cooling load, the other rows shares of the total: a cell
        // of 250 over a total of 1000 reads "250 ÷ 1000 × 100".
        const Row of = isCategoryRow(row) ? Row::CoolingLoad : Row::Total;
        // A total that shows 0 divides as 1.
        const std::string shownTotal =
            model::readLeadingNumber(table.value(of)) == 0 ? "1" : table.value(of);
        t.shareNumbers = t.shown + " ÷ " + shownTotal + " × 100";
    }
}

} // namespace

// Needs every component trail written and the table filled: the sums read each trail's steps,
// total and solar, and the last part reads the table's cells.
void traceRun(const CalcInput& in, const ResultTable& table, Trace& trace, const RunFigures& f) {
    const bool detailed = in.record.MiscDetFlag == 1;

    const Sum enc = sumOf(trace, kEnclosureRows, false);
    const Sum encSol = sumOf(trace, kEnclosureRows, true);
    const Sum ap = sumOf(trace, kApertureRows, false);
    const Sum apSol = sumOf(trace, kApertureRows, true);
    // In percentage mode the service sum is the single Service row.
    const Sum serv = detailed ? sumOf(trace, kDetailedServiceRows, false)
                              : sumOf(trace, std::array<Row, 1>{Row::Service}, false);

    Trail& total = trace.of(Row::Total);
    sumStep(total, "Через ограждения", "Q_enc", enc, f.encTotal);
    sumStep(total, "Через проёмы", "Q_ap", ap, f.apTotal);
    total.input("От вентиляции", "Q_vent", f.vent, Qty::Heat);
    sumStep(total, "Эксплуатационные теплопритоки", "Q_serv", serv, f.serv);
    total.note("Запас в эту строку не входит");
    total.step("Суммарный теплоприток", "Q_total", "Q_enc + Q_ap + Q_vent + Q_serv",
               num(f.encTotal) + " + " + num(f.apTotal) + " + " + num(f.vent) + " + " + num(f.serv),
               f.total, Qty::Heat);

    auto difference = [](Trail& t, const std::string& label, const std::string& symbol, double all,
                         double solar) {
        // The value here is worked out as all − solar: 2000 and 300 give 1700.
        t.step(label, symbol, "Q − Q_sol", num(all) + " − " + num(solar), all - solar, Qty::Heat);
    };
    Trail& env = trace.of(Row::EnclosureTemp);
    sumStep(env, "Сумма теплопритоков через ограждения", "Q", enc, f.encTotal);
    sumStep(env, "Сумма их солнечных составляющих", "Q_sol", encSol, f.encSolar);
    difference(env, "Ограждения, за счёт разности температур", "Q_env", f.encTotal, f.encSolar);
    sumStep(trace.of(Row::EnclosureSolar), "Сумма солнечных составляющих ограждений", "Q_sol",
            encSol, f.encSolar);
    Trail& prod = trace.of(Row::ApertureTemp);
    sumStep(prod, "Сумма теплопритоков через проёмы", "Q", ap, f.apTotal);
    sumStep(prod, "Сумма их солнечных составляющих", "Q_sol", apSol, f.apSolar);
    difference(prod, "Проёмы, за счёт разности температур", "Q_prod", f.apTotal, f.apSolar);
    sumStep(trace.of(Row::ApertureSolar), "Сумма солнечных составляющих проёмов", "Q_sol", apSol,
            f.apSolar);

    Trail& amb = trace.of(Row::Air);
    amb.input("От вентиляции", "Q_vent", f.vent, Qty::Heat);
    if (detailed) {
        // The infiltration figure is read from that row's trail, so it must already hold its
        // total.
        const double inf = trace.of(Row::Infiltration).total;
        amb.input("От инфильтрации", "Q_inf", inf, Qty::Heat);
        amb.step("Вентиляция и инфильтрация", "Q_amb", "Q_vent + Q_inf",
                 num(f.vent) + " + " + num(inf), f.amb, Qty::Heat);
        const Sum internal =
            sumOf(trace, std::array<Row, 3>{Row::People, Row::Appliances, Row::MiscSources}, false);
        sumStep(trace.of(Row::Internal), "Внутренние теплопритоки", "Q_sup", internal, f.sup);
    } else {
        amb.step("Вентиляция (инфильтрация при заданном проценте не считается)", "Q_amb", "Q_vent",
                 num(f.vent), f.amb, Qty::Heat);
        // In percentage mode the internal row reuses the Service row sum.
        sumStep(trace.of(Row::Internal), "Эксплуатационные теплопритоки", "Q_sup", serv, f.sup);
    }

    Trail& safe = trace.of(Row::Margin);
    safe.input("Суммарный теплоприток", "Q_total", f.total, Qty::Heat);
    safe.input("Запас", "p", in.record.Safety, Qty::Percent);
    // p = 10 and Q_total = 5000 give 10 × 5000 × 0.01 = 500.
    safe.step("Запас", "Q_safe", "p × Q_total × 0.01",
              num(in.record.Safety) + " × " + num(f.total) + " × 0.01", f.safe, Qty::Heat);
    Trail& ref = trace.of(Row::CoolingLoad);
    ref.input("Суммарный теплоприток", "Q_total", f.total, Qty::Heat);
    ref.input("Запас", "Q_safe", f.safe, Qty::Heat);
    ref.step("Суммарная тепловая нагрузка", "Q_ref", "Q_total + Q_safe",
             num(f.total) + " + " + num(f.safe), f.total + f.safe, Qty::Heat);

    // Takes each total from the row's last step, so the Total row and every row from
    // kFirstCategoryRow on must have at least one step by now.
    trace.of(Row::Total).total = trace.of(Row::Total).steps.back().value;
    for (int k = static_cast<int>(kFirstCategoryRow); k < kRowCount; ++k)
        trace.of(static_cast<Row>(k)).total = trace.of(static_cast<Row>(k)).steps.back().value;
    // Notes and cell texts come only after the totals have been taken from the last steps.
    notApplied(in, trace);
    cellsAndShares(table, trace);
}

} // namespace brumalo::calc
