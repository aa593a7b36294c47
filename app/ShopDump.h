#pragma once
// The driver's `shop`: every offer of the shop page with its price and
// whether the record's crystals pay for it.
#include <nlohmann/json.hpp>

namespace dl {
class DataPlayer;
}

namespace app {

// [{"button", "kind", "id", "amount", "price", "affordable"}, ...] in the page's order.
nlohmann::json ShopJson(const dl::DataPlayer& record);

}  // namespace app
