#pragma once
// Numbers written as text: typed by a user, kept in a text column, given as a parameter
// value. Every place that turns such a text into a number reads it here, so that "12,5"
// means the same thing in a grid, a search and a query.
#include <QString>

namespace Nombre {

// Reads a decimal number written the French way or the C way, with blanks around it:
//   "12,5"  "12.5"  " -3 "  "+0,5"  ",5"  "5,"  "1e3"  "1,5E-3"
//   "1 234,5"  "1 234 567"   (thousands in groups of three after a space, a no-break
//                             space or a narrow no-break space, in the integer part only)
// Refuses, returning false and leaving d unchanged:
//   - an empty or blank text, a sign or a separator alone;
//   - more than one decimal separator: "1,2,3", "1.234,5" (a dot is never a thousands
//     separator: "1.234" reads as 1.234, never as a thousand);
//   - blanks that are not a thousands group: "12 34", "1 234 ,5", "- 5", "1,234 5";
//   - "nan", "inf", "infinity" and any value too large for a double ("1e400"): no text
//     may bring a non-finite number into a date, a duration or a database column;
//   - a value too small to be told from zero ("1e-400") rather than a silent zero;
//   - hexadecimal, digits of other scripts, letters, a second number or anything else
//     after the number.
bool LitReel(const QString& s, double& d);

}  // namespace Nombre
