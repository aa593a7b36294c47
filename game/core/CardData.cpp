/*
 * Defines the static card list, which starts out default-constructed.
 */
#include "game/core/CardData.h"

namespace dl {

CardList CardTemplates::cardsDragonsUNIVERSALPREFAB;

} // namespace dl
