#pragma once

#include <array>
#include <stdexcept>
#include <string>

// A fixed table whose entries count from 1, as the system's tables do. Every
// access is checked: an index outside 1..N is a fault of the program and
// throws rather than reaching past the end. The routines that fill a table
// check its size themselves and tell the user in Dutch when it is full.
template <typename T, int N> class TVasteTabel {
public:
    static constexpr int Grootte = N;

    T& operator[](int index) { return items_[Plaats(index)]; }
    const T& operator[](int index) const { return items_[Plaats(index)]; }

    void Wis() { items_.fill(T{}); }

private:
    static std::size_t Plaats(int index) {
        if (index < 1 || index > N) {
            throw std::out_of_range("index " + std::to_string(index) + " outside 1.." +
                                    std::to_string(N));
        }
        return static_cast<std::size_t>(index - 1);
    }

    std::array<T, N> items_{};
};
