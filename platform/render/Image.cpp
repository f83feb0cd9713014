/*
 * Gives the fields of Sprite and Image their registered names and ties the sprite name of both to
 * the SpriteNames() set.
 */
#include "platform/render/Image.h"

#include "platform/io/FieldRegistry.h"

namespace rs {

RS_REGISTER_RECORD(Sprite) {
    type.Field("name", &Sprite::name, SpriteNames()).Field("color", &Sprite::color);
}

RS_REGISTER_COMPONENT(Image) {
    type.Field("color", &Image::color)
        .Field("sprite", &Image::sprite, SpriteNames())
        .Field("size", &Image::size)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("enabled", &Image::enabled);
}

}  // namespace rs
