#pragma once
// ParseNumber: the number in a box of the reference editors. The whole text
// is first read as a number in the regional format of the user's system
// (its decimal separator), so that 0,041 and 0.041 both read 0.041 with a
// Russian system; a text that is not such a number gives its leading number
// ("." only, reading stops at the first other character, no number reads 0).
//
// Group separators are not accepted in the first reading: with them "0,041"
// would read 41 in an English system and "2.125" 2125 in a German one.

#include <QLocale>
#include <QString>

namespace brumalo::editors {

// Always a finite number: a whole-text number too large for a double, and
// "inf" or "nan", read 0. Throws OverflowError when the leading number is too
// large (the caller's box then empties).
[[nodiscard]] double ParseNumber(const QString& text, const QLocale& locale = QLocale::system());

} // namespace brumalo::editors
