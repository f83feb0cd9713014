/*
 * Gives the interface its one out-of-line destructor, which derived stores run last.
 */
#include "platform/services/PrefsStore.h"

namespace rs {

PrefsStore::~PrefsStore() = default;

}  // namespace rs
