#pragma once

// The border of an edit box or a panel: none, or the single sunken border
// of the system's client edge.
enum class TBorderStyle { bsNone, bsSingle };
