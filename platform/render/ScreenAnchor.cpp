/*
 * Registers the fields by which ElementToCanvas shifts an anchored element.
 */
#include "platform/render/ScreenAnchor.h"

#include "platform/io/FieldRegistry.h"

namespace rs {

RS_REGISTER_COMPONENT(ScreenAnchor) {
    type.Field("anchor", &ScreenAnchor::anchor).Field("safeArea", &ScreenAnchor::safeArea);
}

}  // namespace rs
