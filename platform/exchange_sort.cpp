/*
 * Sorts integer keys in place by the exchange sequence, keeping a permutation and a 1-based
 * selection in step with each exchange.
 */
#include "platform/exchange_sort.h"

#include <utility>

namespace nexalia::sorting {

QList<int> exchange_sort_keys(QList<int> &keys, Exchange exchange_when, int &selected) {
    const int n = int(keys.size());
    QList<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    const bool when_greater = exchange_when == Exchange::WhenGreater;
    // Traced with WhenGreater on keys {1,3,2}: i=2, j=1 gives {3,1,2}, then i=3, j=2 gives
    // {3,2,1}, with order {1,2,0}.
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const int ki = keys[i - 1], kj = keys[j - 1];
            if (when_greater ? ki > kj : ki < kj) {
                std::swap(keys[i - 1], keys[j - 1]);
                std::swap(order[i - 1], order[j - 1]);
                // With a selected value of 2 (key 3), the exchange of i=2 and j=1 moves it to 1.
                if (selected == i)
                    selected = j;
                else if (selected == j)
                    selected = i;
            }
        }
    }
    return order;
}

} // namespace nexalia::sorting
