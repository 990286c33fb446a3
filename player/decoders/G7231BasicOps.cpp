#include "decoders/G7231BasicOps.h"

namespace g7231 {

bool Overflow = false;

} // namespace g7231
