#pragma once

// The scorchable models the scorch file target binds against, shared with the seeds that
// the exporter writes for them: model 0 has four colours, model 1 none, model 2 eight.

namespace fuzz {

inline constexpr int kScorchColourCounts[] = {4, 0, 8};

} // namespace fuzz
