#pragma once
// What the demo club offers and who works there: card types, goods and their
// categories, positions, and the lists that names, phones and addresses are drawn from.
#include <span>

namespace demo::catalogue {

struct CardType {
    const char* code;
    const char* name;
    int visits; // 0: not limited by count
    int days;   // 0: no expiry date
    int priceYuan;
    double discount;  // multiplier on goods
    int window;       // 0 none, 1 daily window, 2 weekdays
    const char* from; // daily window "hh:nn"
    const char* to;
    const char* weekdays; // Monday..Sunday, "1" allowed
    int weight;           // how many members hold it, relatively
};
std::span<const CardType> cardTypes();

struct Category {
    const char* name;
    int parent; // index of the parent category, -1 directly under the root
};
std::span<const Category> categories();

struct Goods {
    const char* code;
    const char* name;
    int category; // index into categories(), always a category without sub-categories
    const char* unit;
    int costCents;
    int priceCents;
    bool stocked;
    int exchangePoints; // 0: not exchangeable for points
    int weight;         // how often it is bought, relatively
    int pack;           // bought in by this many
    int maxQuantity;    // largest quantity of one sale line
};
std::span<const Goods> goods();

struct StaffGroup {
    const char* position;
    int count;
};
// Positions beyond the three every new database has.
std::span<const char* const> extraPositions();
std::span<const StaffGroup> staffGroups();

std::span<const char* const> surnames(); // most common first
std::span<const char* const> maleGivenChars();
std::span<const char* const> femaleGivenChars();
std::span<const char* const> mobilePrefixes();
std::span<const char* const> districts();
std::span<const char* const> streets();
std::span<const char* const> fitnessGoals();

} // namespace demo::catalogue
