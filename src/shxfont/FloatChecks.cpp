#include "FloatChecks.h"

#include "Errors.h"
#include "Messages.h"

namespace shxfont::fp {

// Out of line and cold: the checks inline only a comparison and a call.
[[gnu::cold]] void RaiseDivisionByZero() { throw EShxError(msg::FloatDivisionByZero); }
[[gnu::cold]] void RaiseInvalidOperation() { throw EShxError(msg::FloatInvalidOperation); }
[[gnu::cold]] void RaiseOverflow() { throw EShxError(msg::FloatOverflow); }

}  // namespace shxfont::fp
