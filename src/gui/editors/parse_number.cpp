#include "editors/parse_number.h"

#include "model/number_text.h"

#include <cmath>

namespace brumalo::editors {

double ParseNumber(const QString& text, const QLocale& locale) {
    QLocale regional(locale);
    regional.setNumberOptions(regional.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = regional.toDouble(text, &ok);
    // Beyond the double range; or "inf" or "nan", which Qt reads as numbers
    // and whose leading number is 0 anyway.
    if (!std::isfinite(v))
        return 0;
    if (ok)
        return v;
    return model::readLeadingNumber(text.toStdString());
}

} // namespace brumalo::editors
