/*
 * Defines the shared template list, which is empty until templates are published.
 */
#include "game/record/CardData.h"

namespace dl {

CardList CardTemplates::cardsDragonsUNIVERSALPREFAB;

} // namespace dl
