// The program's exchange sort of a list by integer keys: for i from 1 to n
// and inside that for j from 1 to n (every pair, i = j included) the entries
// i and j are exchanged when key(i) > key(j) (latest first) or when key(i) <
// key(j) (earliest first). Equal keys are never exchanged with each other,
// but where they meet other keys their final order is this sequence's own,
// which no stable sort reproduces. The keys are computed once by the caller
// and move with their entries.
#pragma once

#include <QList>

namespace nexalia::sorting {

enum class Exchange { WhenGreater, WhenLess };

// Sorts keys in place by the exchange sequence and returns the permutation:
// result[k] is the former index (0-based) of the entry now at k. selected
// (1-based, 0 = none) follows its entry: after an exchange of i and j it
// becomes j when it was i, i when it was j.
QList<int> exchange_sort_keys(QList<int> &keys, Exchange exchange_when, int &selected);

// Applies the permutation of exchange_sort_keys to a list of values.
template <class T> QList<T> permuted(const QList<T> &source, const QList<int> &order) {
    QList<T> out;
    out.reserve(order.size());
    for (int k : order)
        out.append(source[k]);
    return out;
}

} // namespace nexalia::sorting
