#pragma once
// Placeholder substitution done by our own code. Texts come from tables and translation files, so
// they are never handed to printf: "{0}".."{9}" take the argument of that index, "%d" and "%s"
// take the next argument in order, "%%" is a percent sign. A marker without an argument stays
// as written and an argument without a marker is ignored, so a translation that drops or adds a
// marker still shows something sensible.
#include <string>
#include <string_view>
#include <vector>

namespace qm {

std::string subst(std::string_view text, const std::vector<std::string>& args);

// Text form of numbers for substitution: integral reals print without a fraction ("3"), others
// with up to six significant digits after trimming ("2.5").
std::string num_text(double v);

}  // namespace qm
