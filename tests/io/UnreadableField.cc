// Compiled on its own by the test field_registry_refuses_unreadable_members, which expects the
// compiler to stop here: the registry cannot read a double, and says which types it reads.
#include "platform/io/FieldRegistry.h"

namespace rs {

struct Gauge {
    double level = 0;
};

RS_REGISTER_RECORD(Gauge) {
    type.Field("level", &Gauge::level);
}

}  // namespace rs
