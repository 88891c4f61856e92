#include "Platform/Async/Detach.h"

namespace palvine {

namespace {

QCoro::Task<void> runToEnd(QCoro::Task<void> work)
{
    try {
        co_await std::move(work);
    } catch (...) {
    }
}

} // namespace

void detach(QCoro::Task<void> task)
{
    runToEnd(std::move(task));
}

} // namespace palvine
