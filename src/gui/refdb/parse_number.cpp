#include "refdb/parse_number.h"

#include "model/number_text.h"

#include <cmath>

namespace brumalo::refdb {

double ParseNumber(const QString& text, const QLocale& locale) {
    QLocale regional(locale);
    regional.setNumberOptions(regional.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = regional.toDouble(text, &ok);
    if (ok)
        return v;
    if (std::isinf(v))
        return 0; // a number in the regional format, but beyond the double range
    return model::readLeadingNumber(text.toStdString());
}

} // namespace brumalo::refdb
