#!/usr/bin/env python3
"""Writes the demo station's menu item lists for mealplot.

One list per food category of the menu days (the twelve of menu.py), in the
regular version <Category>.ML and the finger-foods version <Category>.FF, in
the menu folder c/qmt/menu (slot 6). A list is 810 lines of 200 characters and
CR LF: lines 1-6 are its header, line n (7 on) is item number n, in the order
of menu.py's ITEMS, so the item numbers of the demo menu days name the same
items here; the lines after the last item are empty item lines.

Each item line carries its portion (columns 2-5), serving size (7-10), name
(12-36), up to four alternates (38-40, 42-44, 46-48, 50-52) and the 19 diet
profile flags (column 52 + 2p, "X" = the item may be served on profile p).
The flags follow the diets of the demo templates: an item is allowed on a
profile when that diet serves it as it is. The alternates of an item are the
items the diets serve in its place (mechanical soft, pureed, no added salt,
sugar free, renal, ... in profile order), so a re-spread of a regular item
fills the pureed, renal and other columns with their own items.

    scripts/demo-data/itemlists.py [station folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu  # noqa: E402  (the categories, items and diets of the demo menus)

WIDTH = 200
LINES = 810
PROFILES = range(1, 20)
SEP = chr(179)

# How the finger-foods version serves an item, where it differs.
FINGER_NAMES = {
    "Baked Chicken": "Chicken Fingers", "Meat Loaf": "Meat Loaf Slices",
    "Roast Pork Loin": "Pork Strips", "Baked Cod": "Fish Sticks",
    "Beef Stew": "Beef Stew Hand Pie", "Turkey and Gravy": "Turkey Roll-Up",
    "Swiss Steak": "Steak Strips", "Chicken and Noodles": "Chicken Nuggets",
    "Salisbury Steak": "Mini Burger", "Lasagna": "Lasagna Roll-Up",
    "Chef Salad": "Ham and Cheese Cubes", "Mashed Potatoes": "Potato Wedges",
    "Buttered Noodles": "Pasta Bites", "Steamed Rice": "Rice Patty",
    "Sweet Potatoes": "Sweet Potato Fries", "Parsley Potatoes": "Potato Rounds",
    "Macaroni and Cheese": "Mac and Cheese Bites", "Potato Salad": "Potato Wedges",
    "Green Beans": "Whole Green Beans", "Buttered Carrots": "Carrot Coins",
    "Peas": "Snap Peas", "Broccoli": "Broccoli Florets", "Corn": "Corn on the Cob",
    "Spinach": "Spinach Bites", "Mixed Vegetables": "Vegetable Sticks",
    "Tossed Salad": "Cucumber Slices", "Cole Slaw": "Cabbage Wedge",
    "Apple Crisp": "Apple Slices", "Chocolate Pudding": "Brownie",
    "Peach Cobbler": "Peach Slices", "Cherry Pie": "Cherry Hand Pie",
    "Fruit Cocktail": "Fresh Fruit Cup", "Sugar Free Pudding": "Sugar Free Cookie",
    "Applesauce": "Apple Slices", "Scrambled Eggs": "Egg Muffin Square",
    "Cheese Omelet": "Omelet Strips", "Oatmeal": "Oatmeal Bar",
    "Cream of Wheat": "Cereal Bar", "Grits": "Grits Cake", "Cream of Rice": "Rice Cake",
    "Chicken Noodle Soup": "Soup in a Mug", "Vegetable Beef Soup": "Soup in a Mug",
    "Tomato Soup": "Tomato Soup in a Mug", "Cream of Potato Soup": "Soup in a Mug",
    "Split Pea Soup": "Soup in a Mug", "Hot Chocolate": "Cocoa in a Mug",
}


def served(category, name, profile):
    """The item a diet profile serves for this item, as the demo days do:
    None when the diet serves nothing of the category, the item itself when the
    diet's substitute lies in another category."""
    s = menu.for_profile(profile, category, name)
    if s is None:
        return None
    if all(n != s for n, _, _ in menu.ITEMS[category]):
        return name
    return s


def item_line(category, number, name, portion, serving, finger):
    names = [n for n, _, _ in menu.ITEMS[category]]
    line = [" "] * (WIDTH + 1)  # 1-based

    def put(col, text):
        for i, ch in enumerate(text):
            line[col + i] = ch

    for col in (1, 6, 11, 37, 41, 45, 49, 53) + tuple(range(55, 92, 2)):
        put(col, SEP)
    put(2, portion.ljust(4)[:4])
    put(7, serving.ljust(4)[:4])
    shown = FINGER_NAMES.get(name, name) if finger else name
    put(12, shown.ljust(25)[:25])
    alternates = []
    for p in PROFILES:
        s = served(category, name, p)
        if s is not None and s != name and s not in alternates:
            alternates.append(s)
    for k, alt in enumerate(alternates[:4]):
        put(38 + 4 * k, str(menu.FIRST_ITEM_LINE + names.index(alt)).ljust(3))
    for p in PROFILES:
        if served(category, name, p) == name:
            put(52 + 2 * p, "X")
    return "".join(line[1:])


def empty_item_line():
    line = [" "] * (WIDTH + 1)
    for col in (1, 6, 11, 37, 41, 45, 49, 53) + tuple(range(55, 92, 2)):
        line[col] = SEP
    return "".join(line[1:])


def header(category, finger):
    title = f" {category} Menu Item List" + (" - Finger Foods" if finger else "") + \
        "   Maple Grove Care Center"
    ruler = "".join(str(p % 10) + " " for p in PROFILES)
    caption = (" Port" + SEP + "Serv" + SEP + "Item Name".ljust(25) + SEP + "Alt" + SEP + "Alt" + SEP +
               "Alt" + SEP + "Alt" + SEP + ruler)
    return [title, "", " Profiles: 1 Reg 2 MS 3 Pur 4 NAS 5 CCHO 6 Renal 7 Card 8 LF 9 GF 10 LacF",
            "           11 HiPro 12 Clear 13 Full 14 Finger 15 PurNAS 16 MSCCHO 17 RenCCHO 18 Small 19 Large",
            caption, "=" * WIDTH]


def list_bytes(category, finger):
    lines = [h.ljust(WIDTH)[:WIDTH] for h in header(category, finger)]
    for i, (name, portion, serving) in enumerate(menu.ITEMS[category]):
        lines.append(item_line(category, menu.FIRST_ITEM_LINE + i, name, portion, serving, finger))
    while len(lines) < LINES:
        lines.append(empty_item_line())
    return b"".join(l.encode("latin-1") + b"\r\n" for l in lines)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo", "station")
    folder = os.path.join(root, "c", "qmt", "menu")
    os.makedirs(folder, exist_ok=True)
    for category in menu.CATEGORIES:
        for ext, finger in ((".ML", False), (".FF", True)):
            with open(os.path.join(folder, category + ext), "wb") as f:
                f.write(list_bytes(category, finger))


if __name__ == "__main__":
    main()
