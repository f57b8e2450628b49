// Where the pointer meets the map: the test of a tile, shared by the map's
// hover, the tile choice and the placement.
#pragma once

#include "town_state/town_data.h"

// Within 50 px (for integer positions) of the tile's tested point, 192 px
// below its centre.
inline bool IsPointerOverTile(float px, float py, const TILE_DATA& tile) {
  constexpr float kTileRadiusSquared = 2500.25f;
  const float dx = tile.sprite.x - px;
  const float dy = (tile.sprite.y + 192.0f) - py;
  return dx * dx + dy * dy <= kTileRadiusSquared;
}
