#pragma once

#include <utility>

namespace palvine {

// Sets `field` to `value` when they differ; answers whether it changed, so an observable model
// announces only real changes.
template <typename T> bool setIfDifferent(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace palvine
