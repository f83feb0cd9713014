#include "platform/services/Analytics.h"

namespace rs {

Analytics::~Analytics() = default;

}  // namespace rs
