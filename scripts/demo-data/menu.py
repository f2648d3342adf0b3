#!/usr/bin/env python3
"""Writes the demo station's menu data for mealplot.

The twelve food categories of the menu item lists, as menu lines name them in
their columns 6-13 (in capitals, cut before the first blank) and as the item
list files <slot 6>\\<Category>.ML / .FF are named:

    ENTREE  STARCH  VEGETABL  DESSERT  BREADS  EGGS
    BMEATS  CEREAL  JUICE  APPETIZR  BEVERAGE  CONDIMNT

ITEMS below gives, per category, the items in list order: item number n is
line n of the list, the first item is on line 7 (lines 1-6 are the list's
header). The menu days written here refer to items by those numbers, so a list
written from ITEMS (with the same order) matches them.

Written, under the station folder (default demo/station):
  c/qmt/menu/stemp1.4 .. stemp3.4     templates of sets 1-3 of facility 4
  c/qmt/menu/stemp1.1 .. stemp9.1     the .1 fallbacks (sets 4-9 only these)
  c/qmt/menu/smenu4/M<d>T<s>.4        a four-week cycle (days 1-28), sets 1-3
  c/qmt/menu/smenu1/M<d>T<s>.1        the same for menu facility 1
  c/qmt/menu/spmes.4, spmes.1         special messages
  c/qmt/menu/smenu4/zanthe/N<d>C1S<s>.4  daily nutritional analyses of diet column 1,
                                      days 1-7, sets 1-3 (as the analysis program leaves them)
  c/qmt/menu/smenu4/zanthe/SC1S<s>.4  their summaries, a record per day
  c/qmt/ref/Diet4                     the diet file
  c/qmt/prog/setup/signa.4            the dietitian's initials and date
  c/qmt/prog/setup/MenuSet.4          first settings of the main window and of the upload
  c/qmt/menu/smart1, smart2           keyword files of the text menu upload
  c/qmt/menu/VENDOR.TXT               a vendor's week of menus, comma-separated dish names
  c/qmt/revazer/M<d>T<s>.2            another installation's days 1-3, sets 1-2 (facility 2)
  c/qmt/pics/SIG/jmr0.bmp .. jmr9.bmp signature pictures

    scripts/demo-data/menu.py [station folder]
"""
import math
import os
import struct
import sys

CATEGORIES = ["ENTREE", "STARCH", "VEGETABL", "DESSERT", "BREADS", "EGGS",
              "BMEATS", "CEREAL", "JUICE", "APPETIZR", "BEVERAGE", "CONDIMNT"]

FIRST_ITEM_LINE = 7

# (name, portion, serving size) in list order; item number = FIRST_ITEM_LINE + index.
# Serving sizes written as the spread sheet's scoop table reads them ("3 OZ",
# "1/2C", "3/4C", "1 CU" for appetizers, ...) get their scoop number printed.
ITEMS = {
    "ENTREE": [
        ("Baked Chicken", "3oz", "3 OZ"), ("Meat Loaf", "3oz", "3 OZ"),
        ("Roast Pork Loin", "3oz", "3 OZ"), ("Baked Cod", "3oz", "3oz"),
        ("Beef Stew", "1c", "1c"), ("Turkey and Gravy", "3oz", "4 OZ"),
        ("Swiss Steak", "3oz", "3 OZ"), ("Chicken and Noodles", "1c", "1c"),
        ("Ham Slice", "3oz", "3oz"), ("Salisbury Steak", "3oz", "3oz"),
        ("Lasagna", "1sq", "1sq"), ("Grilled Cheese", "1ea", "1ea"),
        ("Tuna Salad Sandwich", "1ea", "1ea"), ("Chef Salad", "1ea", "1ea"),
        ("Ground Meat and Gravy", "3oz", "#8"), ("Pureed Meat", "3oz", "#10"),
        ("Chicken Strips", "3ea", "3ea"), ("Clear Broth", "6oz", "6oz"),
        ("Cream Soup", "6oz", "6oz"),
    ],
    "STARCH": [
        ("Mashed Potatoes", "1/2c", "1/2C"), ("Buttered Noodles", "1/2c", "#8"),
        ("Steamed Rice", "1/2c", "1/2C"), ("Baked Potato", "1ea", "1ea"),
        ("Sweet Potatoes", "1/2c", "1/2C"), ("Parsley Potatoes", "1/2c", "#8"),
        ("Macaroni and Cheese", "1/2c", "#8"), ("Potato Salad", "1/2c", "#8"),
        ("Pureed Potatoes", "1/2c", "#8"), ("Tater Tots", "6ea", "6ea"),
    ],
    "VEGETABL": [
        ("Green Beans", "1/2c", "1/2C"), ("Buttered Carrots", "1/2c", "1/2C"),
        ("Peas", "1/2c", "1/2C"), ("Broccoli", "1/2c", "#8"),
        ("Corn", "1/2c", "#8"), ("Spinach", "1/2c", "#8"),
        ("Mixed Vegetables", "1/2c", "#8"), ("Tossed Salad", "1c", "1c"),
        ("Cole Slaw", "1/2c", "#8"), ("Pureed Vegetable", "1/2c", "#8"),
        ("Carrot Sticks", "4ea", "4ea"),
    ],
    "DESSERT": [
        ("Apple Crisp", "1/2c", "#8"), ("Chocolate Pudding", "1/2c", "1/2C"),
        ("Peach Cobbler", "1/2c", "#8"), ("Sugar Cookie", "1ea", "1ea"),
        ("Vanilla Ice Cream", "4oz", "4 OZ"), ("Cherry Pie", "1sl", "1sl"),
        ("Fruit Cocktail", "1/2c", "#8"), ("Yellow Cake", "1sq", "1sq"),
        ("Sugar Free Pudding", "1/2c", "#8"), ("Sugar Free Gelatin", "1/2c", "#8"),
        ("Graham Crackers", "2ea", "2ea"), ("Applesauce", "1/2c", "#8"),
    ],
    "BREADS": [
        ("Whole Wheat Bread", "1sl", "1sl"), ("Dinner Roll", "1ea", "1ea"),
        ("Cornbread", "1sq", "1sq"), ("Biscuit", "1ea", "1ea"),
        ("White Toast", "1sl", "1sl"), ("Saltine Crackers", "4ea", "4ea"),
        ("Gluten Free Bread", "1sl", "1sl"), ("Pureed Bread", "1/4c", "#16"),
    ],
    "EGGS": [
        ("Scrambled Eggs", "1/2c", "#8"), ("Fried Egg", "1ea", "1ea"),
        ("Hard Cooked Egg", "1ea", "1ea"), ("Cheese Omelet", "1ea", "1ea"),
        ("Egg Substitute", "1/4c", "#16"), ("Pureed Eggs", "1/4c", "#16"),
    ],
    "BMEATS": [
        ("Bacon", "2sl", "2sl"), ("Sausage Links", "2ea", "2ea"),
        ("Ham Slice", "1oz", "1oz"), ("Turkey Sausage", "2ea", "2ea"),
        ("Ground Sausage", "1oz", "#16"),
    ],
    "CEREAL": [
        ("Oatmeal", "3/4c", "3/4C"), ("Cream of Wheat", "3/4c", "3/4C"),
        ("Corn Flakes", "3/4c", "3/4c"), ("Bran Flakes", "3/4c", "3/4c"),
        ("Cream of Rice", "3/4c", "#6"), ("Grits", "3/4c", "#6"),
    ],
    "JUICE": [
        ("Orange Juice", "4oz", "4oz"), ("Apple Juice", "4oz", "4oz"),
        ("Cranberry Juice", "4oz", "4oz"), ("Prune Juice", "4oz", "4oz"),
        ("Grape Juice", "4oz", "4oz"), ("Tomato Juice", "4oz", "4oz"),
    ],
    "APPETIZR": [
        ("Chicken Noodle Soup", "6oz", "1 CU"), ("Vegetable Beef Soup", "6oz", "1 CU"),
        ("Tomato Soup", "6oz", "6 OZ"), ("Cream of Potato Soup", "6oz", "6oz"),
        ("Split Pea Soup", "6oz", "6oz"), ("Low Sodium Broth", "6oz", "6oz"),
        ("Pureed Soup", "6oz", "6oz"),
    ],
    "BEVERAGE": [
        ("2% Milk", "8oz", "8oz"), ("Coffee", "6oz", "6oz"), ("Hot Tea", "6oz", "6oz"),
        ("Skim Milk", "8oz", "8oz"), ("Lactose Free Milk", "8oz", "8oz"),
        ("Decaf Coffee", "6oz", "6oz"), ("Hot Chocolate", "6oz", "6oz"),
        ("Iced Tea", "8oz", "8oz"),
    ],
    "CONDIMNT": [
        ("Margarine", "1pat", "1pat"), ("Jelly", "1pkt", "1pkt"),
        ("Sugar", "1pkt", "1pkt"), ("Sugar Substitute", "1pkt", "1pkt"),
        ("Salt and Pepper", "1pkt", "1pkt"), ("Pepper Only", "1pkt", "1pkt"),
        ("Syrup", "1oz", "1oz"), ("Sugar Free Syrup", "1oz", "1oz"),
        ("Tartar Sauce", "1oz", "1oz"),
    ],
}


def item_no(category, name):
    """The item number of a name in its list."""
    for i, (n, _, _) in enumerate(ITEMS[category]):
        if n == name:
            return FIRST_ITEM_LINE + i
    raise KeyError(f"{name} is not in {category}")


def item(category, number):
    return ITEMS[category][number - FIRST_ITEM_LINE]


# ---------------------------------------------------------------- day layout
WIDTH = 224          # characters of a menu line before its CR LF
LINES = 130
SEP = chr(179)
SINGLE = chr(196)
DOUBLE = chr(205)
NAME15_COLS = [25, 54, 85, 114, 144, 174, 204]
PORTION_COUNT_COLS = [22, 52, 82, 112, 142, 173, 202]

HEADER_LINES = {2: "B", 46: "L", 83: "S", 123: "H"}
HEADING_LINES = {3: "BREAKFAST", 47: "LUNCH", 84: "SUPPER", 124: "BEDTIME SNACK"}
DOUBLE_RULES = [1, 45, 82, 122, 129, 130]
SINGLE_RULES = [13, 18, 56, 61, 93, 98]

# Menu lines: line -> (meal letter, category, house item); the other lines of
# a meal block are empty menu lines with the meal letter only.
MENU_LINES = {
    4: ("B", "JUICE", True), 5: ("B", "CEREAL", True), 6: ("B", "EGGS", False),
    7: ("B", "BMEATS", False), 8: ("B", "BREADS", True), 9: ("B", "CONDIMNT", False),
    10: ("B", "BEVERAGE", True), 11: ("B", "BEVERAGE", True), 12: ("B", "CONDIMNT", False),
    14: ("B", "JUICE", False), 15: ("B", "CEREAL", False), 16: ("B", "EGGS", False),
    17: ("B", "BREADS", False),
    48: ("L", "APPETIZR", False), 49: ("L", "ENTREE", True), 50: ("L", "STARCH", True),
    51: ("L", "VEGETABL", True), 52: ("L", "BREADS", True), 53: ("L", "DESSERT", True),
    54: ("L", "BEVERAGE", True), 55: ("L", "CONDIMNT", False),
    57: ("L", "ENTREE", False), 58: ("L", "STARCH", False), 59: ("L", "VEGETABL", False),
    60: ("L", "DESSERT", False),
    85: ("S", "APPETIZR", True), 86: ("S", "ENTREE", True), 87: ("S", "STARCH", True),
    88: ("S", "VEGETABL", True), 89: ("S", "BREADS", True), 90: ("S", "DESSERT", True),
    91: ("S", "BEVERAGE", True), 92: ("S", "CONDIMNT", False),
    94: ("S", "ENTREE", False), 95: ("S", "STARCH", False), 96: ("S", "VEGETABL", False),
    97: ("S", "DESSERT", False),
    125: ("H", "BEVERAGE", True), 126: ("H", "DESSERT", True), 127: ("H", "BREADS", False),
}


def meal_of(line):
    if line <= 44:
        return "B"
    if line <= 81:
        return "L"
    if line <= 121:
        return "S"
    return "H"


# Diet columns of each set: (diet name, profile number, portion flag).
DIETS = {
    1: [("Regular", 1, 0), ("Mech Soft", 2, 0), ("Pureed", 3, 0), ("No Added Salt", 4, 0),
        ("CCHO 1800", 5, 1), ("Renal", 6, 0), ("Cardiac", 7, 0)],
    2: [("Low Fat", 8, 0), ("Gluten Free", 9, 0), ("Lactose Free", 10, 0),
        ("High Protein", 11, 1), ("Clear Liquid", 12, 0), ("Full Liquid", 13, 0),
        ("Finger Foods", 14, 0)],
    3: [("Pureed NAS", 15, 0), ("Mech Soft CCHO", 16, 1), ("Renal CCHO", 17, 1),
        ("Small Portions", 18, 1), ("Large Portions", 19, 1), ("Regular", 1, 0),
        ("Mech Soft", 2, 0)],
}
# Sets 4-9 exist only as the .1 fallback templates.
FALLBACK_DIETS = {
    4: [("Staff", 1, 0), ("Staff Lite", 8, 0), ("Guest", 1, 0), ("Day Care", 1, 0),
        ("Day Care NAS", 4, 0), ("Day Care CCHO", 5, 1), ("Meals Out", 1, 0)],
}
for _s in range(5, 10):
    FALLBACK_DIETS[_s] = [(f"Set {_s} Diet {c}", c, 0) for c in range(1, 8)]


def blank_line():
    return [" "] * (WIDTH + 1)  # 1-based: index 0 unused


def put(line, col, text):
    for i, ch in enumerate(text):
        if col + i <= WIDTH:
            line[col + i] = ch


def with_separators(line):
    put(line, 14, SEP)
    for c in range(7):
        put(line, 44 + 30 * c, SEP)
    return line


def rule_line(ch):
    line = blank_line()
    put(line, 2, ch * (WIDTH - 1))
    return line


def header_line(meal, diets):
    line = with_separators(blank_line())
    put(line, 2, meal)
    for c, (name, profile, flag) in enumerate(diets):
        off = 30 * c
        put(line, 19 + off, str(profile).ljust(2))     # column 21 + 30(c-1) stays blank
        put(line, NAME15_COLS[c], name[:15])
        put(line, 41 + off, str(flag).rjust(3))         # right-aligned: column 41 stays blank
    return line


def heading_line(title, diets):
    line = with_separators(blank_line())
    put(line, 2, "ML")
    put(line, 15, "No.")
    for c, (name, _, _) in enumerate(diets):
        put(line, 19 + 30 * c, (title if c == 0 else name).upper()[:25])
    return line


def menu_line(meal, category, house):
    line = with_separators(blank_line())
    put(line, 2, meal)
    if house:
        put(line, 4, "*")
    if category:
        put(line, 6, category.ljust(8)[:8])
    return line


# Portion counts on rule lines: set -> {rule line: {diet column: count}}; a
# count above 1 is printed in parentheses ahead of the items below the rule.
PORTION_COUNTS = {3: {56: {5: 2}, 93: {5: 2}}}


def template_lines(diets, counts=None):
    lines = {}
    for n in range(1, LINES + 1):
        if n in DOUBLE_RULES:
            lines[n] = rule_line(DOUBLE)
        elif n in SINGLE_RULES:
            lines[n] = rule_line(SINGLE)
            for c, count in (counts or {}).get(n, {}).items():
                put(lines[n], PORTION_COUNT_COLS[c - 1], str(count).ljust(4))
        elif n in HEADER_LINES:
            lines[n] = header_line(HEADER_LINES[n], diets)
        elif n in HEADING_LINES:
            lines[n] = heading_line(HEADING_LINES[n], diets)
        elif n in MENU_LINES:
            meal, category, house = MENU_LINES[n]
            lines[n] = menu_line(meal, category, house)
        else:
            lines[n] = menu_line(meal_of(n), "", False)
    return lines


def to_bytes(lines):
    out = bytearray()
    for n in range(1, LINES + 1):
        text = "".join(lines[n][1:])
        assert len(text) == WIDTH, (n, len(text))
        out += text.encode("latin-1") + b"\r\n"
    return bytes(out)


# ---------------------------------------------------------------- the cycle
# What each line serves on day d, as a name of its category's list: a choice
# per line and day that walks the list, so the four weeks differ.
CYCLE_CHOICES = {
    4: ("JUICE", ["Orange Juice", "Apple Juice", "Cranberry Juice", "Grape Juice"]),
    5: ("CEREAL", ["Oatmeal", "Cream of Wheat", "Grits", "Oatmeal", "Cream of Rice"]),
    6: ("EGGS", ["Scrambled Eggs", "Fried Egg", "Hard Cooked Egg", "Cheese Omelet"]),
    7: ("BMEATS", ["Bacon", "Sausage Links", "Ham Slice"]),
    8: ("BREADS", ["White Toast", "Biscuit", "Whole Wheat Bread"]),
    9: ("CONDIMNT", ["Margarine"]),
    10: ("BEVERAGE", ["2% Milk"]),
    11: ("BEVERAGE", ["Coffee"]),
    12: ("CONDIMNT", ["Jelly", "Syrup", "Jelly"]),
    14: ("JUICE", ["Prune Juice"]),
    15: ("CEREAL", ["Corn Flakes", "Bran Flakes"]),
    16: ("EGGS", ["Hard Cooked Egg"]),
    17: ("BREADS", ["Whole Wheat Bread"]),
    48: ("APPETIZR", ["Chicken Noodle Soup", "Tomato Soup", "Vegetable Beef Soup",
                      "Cream of Potato Soup", "Split Pea Soup"]),
    49: ("ENTREE", ["Baked Chicken", "Meat Loaf", "Roast Pork Loin", "Baked Cod",
                    "Swiss Steak", "Turkey and Gravy", "Lasagna"]),
    50: ("STARCH", ["Mashed Potatoes", "Buttered Noodles", "Steamed Rice", "Baked Potato",
                    "Sweet Potatoes", "Parsley Potatoes"]),
    51: ("VEGETABL", ["Green Beans", "Buttered Carrots", "Peas", "Broccoli", "Corn",
                      "Spinach", "Mixed Vegetables"]),
    52: ("BREADS", ["Dinner Roll", "Whole Wheat Bread", "Cornbread"]),
    53: ("DESSERT", ["Apple Crisp", "Chocolate Pudding", "Peach Cobbler", "Cherry Pie",
                     "Yellow Cake", "Vanilla Ice Cream"]),
    54: ("BEVERAGE", ["Iced Tea", "2% Milk"]),
    55: ("CONDIMNT", ["Margarine"]),
    57: ("ENTREE", ["Chef Salad", "Grilled Cheese", "Tuna Salad Sandwich"]),
    58: ("STARCH", ["Steamed Rice", "Baked Potato"]),
    59: ("VEGETABL", ["Tossed Salad", "Cole Slaw"]),
    60: ("DESSERT", ["Fruit Cocktail", "Applesauce"]),
    85: ("APPETIZR", ["Tomato Soup", "Split Pea Soup", "Chicken Noodle Soup"]),
    86: ("ENTREE", ["Beef Stew", "Chicken and Noodles", "Ham Slice", "Salisbury Steak",
                    "Grilled Cheese", "Tuna Salad Sandwich"]),
    87: ("STARCH", ["Parsley Potatoes", "Macaroni and Cheese", "Potato Salad", "Steamed Rice"]),
    88: ("VEGETABL", ["Peas", "Corn", "Broccoli", "Green Beans", "Spinach"]),
    89: ("BREADS", ["Biscuit", "Dinner Roll", "Saltine Crackers"]),
    90: ("DESSERT", ["Sugar Cookie", "Fruit Cocktail", "Chocolate Pudding", "Applesauce"]),
    91: ("BEVERAGE", ["2% Milk"]),
    92: ("CONDIMNT", ["Margarine"]),
    94: ("ENTREE", ["Chef Salad", "Grilled Cheese"]),
    95: ("STARCH", ["Mashed Potatoes"]),
    96: ("VEGETABL", ["Tossed Salad"]),
    97: ("DESSERT", ["Vanilla Ice Cream", "Yellow Cake"]),
    125: ("BEVERAGE", ["2% Milk", "Hot Chocolate"]),
    126: ("DESSERT", ["Graham Crackers", "Sugar Cookie"]),
    127: ("BREADS", ["Saltine Crackers"]),
}

PUREED = {"ENTREE": "Pureed Meat", "STARCH": "Pureed Potatoes", "VEGETABL": "Pureed Vegetable",
          "BREADS": "Pureed Bread", "EGGS": "Pureed Eggs", "BMEATS": "Ground Sausage",
          "APPETIZR": "Pureed Soup", "CEREAL": "Cream of Wheat"}
GROUND = {"ENTREE": "Ground Meat and Gravy", "BMEATS": "Ground Sausage"}
SUGAR_FREE = {"Apple Crisp": "Sugar Free Pudding", "Chocolate Pudding": "Sugar Free Pudding",
              "Peach Cobbler": "Sugar Free Gelatin", "Sugar Cookie": "Graham Crackers",
              "Vanilla Ice Cream": "Sugar Free Pudding", "Cherry Pie": "Sugar Free Gelatin",
              "Fruit Cocktail": "Applesauce", "Yellow Cake": "Sugar Free Gelatin",
              "Jelly": "Sugar Substitute", "Syrup": "Sugar Free Syrup", "Hot Chocolate": "Skim Milk"}
LOW_SODIUM = {"APPETIZR": "Low Sodium Broth", "BMEATS": "Turkey Sausage", "Ham Slice": "Baked Chicken",
              "Tomato Juice": "Apple Juice", "Salt and Pepper": "Pepper Only"}
RENAL = {"Orange Juice": "Cranberry Juice", "Prune Juice": "Apple Juice", "Baked Potato": "Steamed Rice",
         "Mashed Potatoes": "Buttered Noodles", "Sweet Potatoes": "Steamed Rice",
         "Spinach": "Green Beans", "Broccoli": "Green Beans", "Tomato Soup": "Low Sodium Broth",
         "Split Pea Soup": "Low Sodium Broth", "Chocolate Pudding": "Vanilla Ice Cream"}
CARDIAC = {"Bacon": "Turkey Sausage", "Sausage Links": "Turkey Sausage", "Scrambled Eggs": "Egg Substitute",
           "Fried Egg": "Egg Substitute", "Cheese Omelet": "Egg Substitute", "2% Milk": "Skim Milk",
           "Macaroni and Cheese": "Steamed Rice", "Cherry Pie": "Fruit Cocktail",
           "Biscuit": "Whole Wheat Bread", "Cornbread": "Whole Wheat Bread"}
GLUTEN_FREE = {"BREADS": "Gluten Free Bread", "Cream of Wheat": "Cream of Rice", "Bran Flakes": "Cream of Rice",
               "Corn Flakes": "Cream of Rice", "Buttered Noodles": "Steamed Rice", "Lasagna": "Baked Chicken",
               "Chicken and Noodles": "Baked Chicken", "Apple Crisp": "Applesauce",
               "Yellow Cake": "Sugar Free Gelatin", "Cherry Pie": "Fruit Cocktail",
               "Chicken Noodle Soup": "Low Sodium Broth", "Graham Crackers": "Applesauce"}
LACTOSE_FREE = {"2% Milk": "Lactose Free Milk", "Skim Milk": "Lactose Free Milk",
                "Hot Chocolate": "Lactose Free Milk", "Vanilla Ice Cream": "Sugar Free Gelatin",
                "Chocolate Pudding": "Sugar Free Gelatin", "Macaroni and Cheese": "Steamed Rice",
                "Cheese Omelet": "Scrambled Eggs", "Grilled Cheese": "Tuna Salad Sandwich"}
CLEAR = {"ENTREE": ("ENTREE", "Clear Broth"), "APPETIZR": ("APPETIZR", "Low Sodium Broth"),
         "DESSERT": ("DESSERT", "Sugar Free Gelatin"), "JUICE": ("JUICE", "Apple Juice"),
         "BEVERAGE": ("BEVERAGE", "Hot Tea")}
FULL = {"ENTREE": ("ENTREE", "Cream Soup"), "APPETIZR": ("APPETIZR", "Cream of Potato Soup"),
        "DESSERT": ("DESSERT", "Chocolate Pudding"), "JUICE": ("JUICE", "Orange Juice"),
        "BEVERAGE": ("BEVERAGE", "2% Milk"), "CEREAL": ("CEREAL", "Cream of Wheat")}
FINGER = {"ENTREE": "Chicken Strips", "STARCH": "Tater Tots", "VEGETABL": "Carrot Sticks",
          "EGGS": "Hard Cooked Egg", "CEREAL": "Corn Flakes", "DESSERT": "Sugar Cookie"}


def by_name_or_category(table, category, name):
    if name in table:
        return table[name]
    if category in table:
        return table[category]
    return name


def for_profile(profile, category, name):
    """The item a diet profile is served in place of the regular item, or None."""
    if profile in (1, 11, 18, 19):
        return name
    if profile == 2:
        return GROUND.get(category, name)
    if profile == 3:
        return PUREED.get(category, name)
    if profile == 15:
        if category == "APPETIZR":
            return "Low Sodium Broth"
        choice = PUREED.get(category, name)
        return LOW_SODIUM.get(choice, choice)
    if profile == 4:
        return by_name_or_category(LOW_SODIUM, category, name)
    if profile == 5:
        return SUGAR_FREE.get(name, name)
    if profile == 6:
        return RENAL.get(name, name)
    if profile in (7, 8):
        return CARDIAC.get(name, name)
    if profile == 9:
        return by_name_or_category(GLUTEN_FREE, category, name)
    if profile == 10:
        return LACTOSE_FREE.get(name, name)
    if profile == 12:
        return CLEAR.get(category, (None, None))[1]
    if profile == 13:
        return FULL.get(category, (None, None))[1]
    if profile == 14:
        return FINGER.get(category, name)
    if profile == 16:
        return SUGAR_FREE.get(GROUND.get(category, name), GROUND.get(category, name))
    if profile == 17:
        return SUGAR_FREE.get(RENAL.get(name, name), RENAL.get(name, name))
    return name


def item_text(category, name, flag):
    _, portion, _ = item(category, item_no(category, name))
    text = name if flag == 0 else (portion.ljust(4)[:4] + " " + name)
    return text[:25]


def day_lines(diets, day, shift, counts=None):
    lines = template_lines(diets, counts)
    for n, (category, choices) in CYCLE_CHOICES.items():
        name = choices[(day - 1 + shift * (n % 3 + 1)) % len(choices)]
        line = lines[n]
        for c, (_, profile, flag) in enumerate(diets):
            served = for_profile(profile, category, name)
            if served is None:
                continue
            if all(n != served for n, _, _ in ITEMS[category]):
                served = name  # a substitute of another category does not apply here
            off = 30 * c
            put(line, 15 + off, str(item_no(category, served)).ljust(3))
            put(line, 19 + off, item_text(category, served, flag).ljust(25))
    return lines


# ---------------------------------------------------------------- other files
def records(texts, width, count):
    out = b""
    for i in range(count):
        t = texts[i] if i < len(texts) else ""
        out += t.ljust(width)[:width].encode("latin-1") + b"\r\n"
    return out


SPECIAL_MESSAGES = {
    "4": ["Maple Grove Care Center - Fall/Winter Cycle Menu",
          "Happy Birthday to all December residents! Cake at Sunday supper.",
          "Substitutions: ask the dietary manager. Fortified foods per diet order.",
          "Menus reviewed and approved by the consultant dietitian."],
    "1": ["Standard Cycle Menu (Menu Facility 1)",
          "Menus reviewed and approved by the consultant dietitian."],
}

DIET_FILE = ["Regular", "Mechanical Soft", "Pureed", "No Added Salt", "Consistent Carbohydrate 1800",
             "Renal", "Cardiac", "Low Fat", "Gluten Free", "Lactose Free", "High Protein",
             "Clear Liquid", "Full Liquid", "Finger Foods", "Pureed NAS", "Mech Soft CCHO",
             "Renal CCHO", "Small Portions", "Large Portions"]

SIG_INITIALS = "jmr"
SIG_DATE = "12-15-2026"  # the day the demo signature applies to (signa bears one date)
SIG_TEXT = "RD LD #4471"


def menuset():
    """Four records of 100: the main window on day 1 set 1, printing days 1-7."""
    r1 = [" "] * 101
    def at(rec, col, text):
        for i, ch in enumerate(text):
            rec[col + i] = ch
    at(r1, 1, "PDF".ljust(40))
    at(r1, 51, "1  ")
    at(r1, 54, "1")
    at(r1, 55, "1  ")
    at(r1, 58, "7  ")
    at(r1, 61, "00")
    at(r1, 63, "3")
    at(r1, 64, " ")
    at(r1, 65, "00")
    at(r1, 67, "111")
    at(r1, 70, "01-03-27")
    at(r1, 78, "4  128")
    at(r1, 84, "0   0   ")
    at(r1, 92, "1  28 ")
    r2 = [" "] * 101
    # The upload: VENDOR.TXT into TO days 29-35 with smart file 1 (text mode).
    at(r2, 1, "29 " + "35 " + "   " + "VENDOR.TXT".ljust(40))
    at(r2, 51, "1 " + "4 " + "   " + "1")
    at(r2, 60, SIG_TEXT.ljust(20))
    at(r2, 99, "\r\n")
    r3 = [" "] * 101
    at(r3, 1, "1  " + "7  " + "1" + "3" + "1" + "1" + "0" + "0")
    r4 = [" "] * 101
    at(r4, 1, "Maple Grove Fall/Winter Cycle".ljust(60))
    at(r4, 61, "1  " + "1  " + "1" + "1  " + "1  " + "3" + " 0  " + " 0  " + "0 " + "0")
    return "".join(r1[1:] + r2[1:] + r3[1:] + r4[1:]).encode("latin-1")


# ---------------------------------------------------------------- the text menu upload
# A vendor's week of menus: a line per meal of comma-separated dish names,
# "DAY n" before each day. Lunch and supper soups differ, so the first
# supper dish never lands in the lunch block.
VENDOR_WEEK = [
    (["Orange Juice", "Oatmeal", "Scrambled Eggs", "Bacon", "White Toast", "Coffee"],
     ["Chicken Noodle Soup", "Baked Chicken", "Mashed Potatoes", "Green Beans", "Dinner Roll", "Apple Crisp"],
     ["Tomato Soup", "Beef Stew", "Steamed Rice", "Buttered Carrots", "Biscuit", "Chocolate Pudding"]),
    (["Apple Juice", "Cream of Wheat", "Fried Egg", "Sausage Links", "Biscuit", "Coffee"],
     ["Vegetable Beef Soup", "Meat Loaf", "Baked Potato", "Peas", "Whole Wheat Bread", "Peach Cobbler"],
     ["Split Pea Soup", "Chicken and Noodles", "Buttered Noodles", "Broccoli", "Dinner Roll", "Sugar Cookie"]),
    (["Cranberry Juice", "Grits", "Hard Cooked Egg", "Bacon", "White Toast", "Coffee"],
     ["Cream of Potato Soup", "Roast Pork Loin", "Sweet Potatoes", "Corn", "Cornbread", "Cherry Pie"],
     ["Tomato Soup", "Salisbury Steak", "Parsley Potatoes", "Spinach", "Biscuit", "Fruit Cocktail"]),
    (["Orange Juice", "Oatmeal", "Cheese Omelet", "Turkey Sausage", "Whole Wheat Bread", "Coffee"],
     ["Chicken Noodle Soup", "Baked Cod", "Steamed Rice", "Mixed Vegetables", "Dinner Roll", "Yellow Cake"],
     ["Split Pea Soup", "Turkey and Gravy", "Mashed Potatoes", "Green Beans", "Cornbread", "Applesauce"]),
    (["Grape Juice", "Cream of Rice", "Scrambled Eggs", "Sausage Links", "Biscuit", "Coffee"],
     ["Vegetable Beef Soup", "Swiss Steak", "Buttered Noodles", "Buttered Carrots", "Whole Wheat Bread",
      "Vanilla Ice Cream"],
     ["Tomato Soup", "Lasagna", "Tossed Salad", "Peas", "Dinner Roll", "Chocolate Pudding"]),
    (["Apple Juice", "Grits", "Fried Egg", "Bacon", "White Toast", "Coffee"],
     ["Cream of Potato Soup", "Baked Chicken", "Baked Potato", "Broccoli", "Cornbread", "Apple Crisp"],
     ["Split Pea Soup", "Chef Salad", "Potato Salad", "Cole Slaw", "Saltine Crackers", "Peach Cobbler"]),
    (["Cranberry Juice", "Oatmeal", "Hard Cooked Egg", "Turkey Sausage", "Whole Wheat Bread", "Coffee"],
     ["Chicken Noodle Soup", "Meat Loaf", "Mashed Potatoes", "Corn", "Dinner Roll", "Cherry Pie"],
     ["Tomato Soup", "Grilled Cheese", "Tater Tots", "Green Beans", "Biscuit", "Sugar Cookie"]),
]

# The demo template's line of each category in each meal block.
UPLOAD_LINES = {
    "B": {"JUICE": 4, "CEREAL": 5, "EGGS": 6, "BMEATS": 7, "BREADS": 8, "BEVERAGE": 11},
    "L": {"APPETIZR": 48, "ENTREE": 49, "STARCH": 50, "VEGETABL": 51, "BREADS": 52, "DESSERT": 53},
    "S": {"APPETIZR": 85, "ENTREE": 86, "STARCH": 87, "VEGETABL": 88, "BREADS": 89, "DESSERT": 90},
}
CATEGORY_ORDER = {"B": ["JUICE", "CEREAL", "EGGS", "BMEATS", "BREADS", "BEVERAGE"],
                  "L": ["APPETIZR", "ENTREE", "STARCH", "VEGETABL", "BREADS", "DESSERT"],
                  "S": ["APPETIZR", "ENTREE", "STARCH", "VEGETABL", "BREADS", "DESSERT"]}


def vendor_text():
    lines = ["MAPLE GROVE FOOD SERVICE VENDOR, WEEK 5 MENUS"]
    for d, meals in enumerate(VENDOR_WEEK, 1):
        lines.append(f"DAY {d}")
        for dishes in meals:
            lines.append(",".join(dishes))
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def smart_entry(keyword="", category="", meals="", first="", last=""):
    line = [" "] * 47
    for c in (1, 24, 33, 38, 42, 46):
        line[c] = SEP
    put(line, 2, keyword[:22])
    put(line, 25, category[:8])
    put(line, 34, meals[:4])
    put(line, 39, first[:3])
    put(line, 43, last[:3])
    return "".join(line[1:47])


def smart_file(title, entries):
    heading = smart_entry("KEYWORD", "CATEGORY", "MEAL", "FST", "LST")
    lines = [title.ljust(46)[:46], " " * 46, heading]
    lines += entries
    while len(lines) < 524:
        lines.append(smart_entry())
    lines.append(smart_entry())  # line 525: the template of an empty entry
    return "".join(l + "\r\n" for l in lines).encode("latin-1")


def smart1():
    """Every dish of the vendor's week by its name, at the line of its
    category in each meal it is served at; entrees apply at every meal and
    are told apart by their lines."""
    entries = [smart_entry("MAPLE GROVE FOOD", "SKIP"), smart_entry("WEEK_", "SKIP"),
               smart_entry("DAY_", "NEXT")]
    seen = set()
    # Longer names first, so "CORNBREAD" is not taken for "CORN".
    dishes = []
    for meals in VENDOR_WEEK:
        for meal, names in zip("BLS", meals):
            for k, name in enumerate(names):
                dishes.append((name, meal, CATEGORY_ORDER[meal][k]))
    for name, meal, category in sorted(dishes, key=lambda d: (-len(d[0]), d[0], d[1])):
        key = (name, meal)
        if key in seen:
            continue
        seen.add(key)
        line = str(UPLOAD_LINES[meal][category])
        cat = category.ljust(8) if category != "JUICE" else "JUICE   "
        entries.append(smart_entry(name.upper(), cat, meal, line, line))
    return smart_file("SMART FILE 1  MAPLE GROVE VENDOR", entries)


def smart2():
    """Another vendor names dishes by kind: a few words, each at its block."""
    e = [smart_entry("PAGE_", "SKIP"), smart_entry("MENU_DAY", "NEXT"),
         smart_entry("JUICE", "JUICE", "", "4", "4"), smart_entry("CEREAL", "CEREAL", "B", "5", "5"),
         smart_entry("EGG", "EGGS", "B", "6", "6"), smart_entry("TOAST", "BREADS", "B", "8", "8"),
         smart_entry("SOUP", "APPETIZR", "L", "48", "48"), smart_entry("SOUP", "APPETIZR", "S", "85", "85"),
         smart_entry("ENTREE:", "ENTREE", "", "49", "49"), smart_entry("ENTREE:", "ENTREE", "", "86", "86"),
         smart_entry("POTATO", "STARCH", "L", "50", "50"), smart_entry("POTATO", "STARCH", "S", "87", "87"),
         smart_entry("VEG:", "VEGETABL", "L", "51", "51"), smart_entry("VEG:", "VEGETABL", "S", "88", "88"),
         smart_entry("ALT ENTREE", "ALT MT", "L", "57", "57"), smart_entry("ALT VEG", "ALT MG", "L", "59", "59"),
         smart_entry("DESSERT", "DESSERT", "LS", "53", "90")]
    return smart_file("SMART FILE 2  REGIONAL VENDOR", e)


# ---------------------------------------------------------------- nutritional analyses
# What the outside analysis program leaves for a day, set and diet column:
# 100 lines of 140 characters, the label at 1-23 and 16 values of 5
# characters at 25, 31, ..., 115. Line 1 titles the values; one line per item
# served, a rule line, the day's totals; the rest blank.
ANALYSIS_TITLES = ["Kcal", "Prot", "Fat", "Carb", "Fibr", "Chol", "Na", "K", "Ca", "Fe",
                   "Vit A", "Vit C", "Thia", "Ribo", "Niac", "Water"]
# Per serving, by category: kcal, protein, fat, carbohydrate, fibre (g),
# cholesterol, sodium, potassium, calcium (mg), iron (mg x10), vitamin A (IU),
# vitamin C, thiamin, riboflavin, niacin (mg x100), water (g).
CATEGORY_NUTRIENTS = {
    "ENTREE": [240, 24, 11, 9, 1, 70, 520, 330, 40, 21, 150, 2, 12, 20, 560, 120],
    "STARCH": [140, 3, 4, 24, 2, 5, 310, 360, 30, 8, 90, 8, 10, 4, 150, 90],
    "VEGETABL": [40, 2, 1, 8, 3, 0, 180, 230, 40, 7, 2800, 12, 6, 6, 60, 80],
    "DESSERT": [220, 3, 8, 35, 1, 20, 180, 120, 60, 6, 120, 1, 5, 10, 60, 50],
    "BREADS": [90, 3, 2, 15, 2, 0, 170, 60, 30, 9, 0, 0, 11, 7, 110, 12],
    "EGGS": [150, 12, 10, 1, 0, 370, 140, 120, 50, 17, 520, 0, 4, 42, 10, 75],
    "BMEATS": [130, 8, 11, 0, 0, 30, 420, 120, 5, 5, 0, 0, 20, 6, 200, 20],
    "CEREAL": [110, 4, 2, 20, 3, 0, 90, 110, 100, 80, 750, 0, 38, 43, 500, 180],
    "JUICE": [60, 1, 0, 14, 0, 0, 5, 220, 10, 2, 100, 45, 5, 2, 20, 110],
    "APPETIZR": [80, 4, 2, 10, 1, 10, 690, 200, 20, 8, 700, 2, 5, 5, 110, 160],
    "BEVERAGE": [60, 4, 2, 6, 0, 10, 60, 200, 150, 0, 250, 1, 5, 20, 10, 200],
    "CONDIMNT": [30, 0, 3, 2, 0, 0, 40, 5, 1, 0, 160, 0, 0, 0, 0, 1],
}
# Plain coffee and tea bring next to nothing.
UNSWEETENED = {"Coffee", "Decaf Coffee", "Hot Tea", "Iced Tea"}
UNSWEETENED_NUTRIENTS = [2, 0, 0, 0, 0, 0, 5, 90, 5, 1, 0, 0, 0, 1, 20, 170]
WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
ANALYSIS_DAYS = range(1, 8)
ANALYSIS_SETS = (1, 2, 3)


def nutrients(category, name):
    """A serving's values: the category's, varied a little by the item."""
    if name in UNSWEETENED:
        return list(UNSWEETENED_NUTRIENTS)
    vary = 85 + sum(name.encode("latin-1")) % 31
    return [v * vary // 100 for v in CATEGORY_NUTRIENTS[category]]


def analysis_line(label, values):
    line = [" "] * 140

    def at(col, text):
        for i, ch in enumerate(text):
            if col - 1 + i < 140:
                line[col - 1 + i] = ch
    at(1, label[:23])
    for k, v in enumerate(values[:16]):
        at(25 + 6 * k, str(min(v, 99999) if isinstance(v, int) else v)[:5])
    return "".join(line)


def served_items(diets, day):
    """(category, name) of what diet column 1 is served on a day, line by line."""
    lines = day_lines(diets, day, 0)
    items = []
    for n in sorted(CYCLE_CHOICES):
        category = CYCLE_CHOICES[n][0]
        name = "".join(lines[n][19:44]).strip()
        if name:
            items.append((category, name))
    return items


def daily_analysis(diets, day):
    rows = [analysis_line("Menu Item", ANALYSIS_TITLES)]
    totals = [0] * 16
    for category, name in served_items(diets, day):
        values = nutrients(category, name)
        totals = [t + v for t, v in zip(totals, values)]
        rows.append(analysis_line(name, values))
    rows.append(" " + SINGLE * 139)
    rows.append(analysis_line("Daily Total", totals))
    while len(rows) < 100:
        rows.append(" " * 140)
    return "".join(r + "\r\n" for r in rows).encode("latin-1"), totals


def summary_record(day, totals):
    line = analysis_line("", totals[:11])
    label = "Menu " + WEEKDAYS[(day - 1) % 7].ljust(10) + "     " + str(day).ljust(3)
    return label + line[len(label):]


def write_analyses(root, menu):
    for s in ANALYSIS_SETS:
        summary = [analysis_line("", ANALYSIS_TITLES[:11])]
        for d in ANALYSIS_DAYS:
            data, totals = daily_analysis(DIETS[s], d)
            write(root, f"{menu}/smenu4/zanthe/N{d}C1S{s}.4", data)
            summary.append(summary_record(d, totals))
        write(root, f"{menu}/smenu4/zanthe/SC1S{s}.4", "".join(r + "\r\n" for r in summary).encode("latin-1"))


# ---------------------------------------------------------------- signature pictures
def bmp8(width, height, pixels, palette):
    """An 8-bit BMP, rows bottom-up, each padded to 4 bytes."""
    row = (width + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        data += bytes(pixels[y * width:(y + 1) * width]) + b"\0" * (row - width)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 3780, 3780, 256, 0)
    return header + info + pal + bytes(data)


def signature_picture(variant):
    """A handwritten-looking 'J M Reyes' line drawn as a pen path; variant
    changes slant and flourish a little, as a signature does."""
    w, h, ss = 256, 56, 3
    W, H = w * ss, h * ss
    ink = [0] * (W * H)
    slant = 0.25 + 0.03 * (variant % 4)
    def pen(x, y, r):
        xi, yi = int(x * ss), int(y * ss)
        rr = int(r * ss)
        for dy in range(-rr, rr + 1):
            for dx in range(-rr, rr + 1):
                if dx * dx + dy * dy <= rr * rr:
                    px, py = xi + dx, yi + dy
                    if 0 <= px < W and 0 <= py < H:
                        ink[py * W + px] = 1
    def stroke(points, r=1.3):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
            for i in range(steps + 1):
                t = i / steps
                x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
                pen(x + (h - y) * slant, y, r)
    def curve(f, t0, t1, n=120):
        return [f(t0 + (t1 - t0) * i / n) for i in range(n + 1)]
    base = 40
    # J: a tall down stroke with a loop below.
    stroke(curve(lambda t: (18 + 6 * math.sin(t), 8 + 40 * t / math.pi), 0, math.pi))
    stroke(curve(lambda t: (14 + 8 * math.cos(t), 44 + 6 * math.sin(t)), 0, 2 * math.pi * 0.8))
    # M: three humps.
    stroke(curve(lambda t: (34 + t * 5, base - 20 * abs(math.sin(t * math.pi / 3))), 0, 9))
    # Reyes: a big R loop then a running line of small waves.
    stroke(curve(lambda t: (90 + 10 * math.sin(t), base - 14 - 12 * math.cos(t)), 0, math.pi * 1.4))
    stroke(curve(lambda t: (88 + t * 2.2, base - 28 + t * 2.8), 0, 10))
    phase = 0.4 * variant
    stroke(curve(lambda t: (110 + t * 11, base - 6 - 6 * abs(math.sin(t * 1.6 + phase))), 0, 10, 300))
    # The flourish under the name.
    stroke(curve(lambda t: (30 + t * 190, base + 8 - 3 * math.sin(t * 3 + phase)), 0, 1, 200), 0.9)
    # Down-sample to 256 levels of ink on white paper.
    pixels = []
    for y in range(h):
        for x in range(w):
            s = 0
            for dy in range(ss):
                row = (y * ss + dy) * W + x * ss
                s += sum(ink[row:row + ss])
            pixels.append(255 - s * 255 // (ss * ss))
    # Dark blue ink shading to white.
    palette = [(int(20 + 235 * i / 255), int(30 + 225 * i / 255), int(90 + 165 * i / 255)) for i in range(256)]
    return bmp8(w, h, pixels, palette)


# ---------------------------------------------------------------- writing
WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]


def menu_index(title):
    """MIndex: a heading, a line per cycle day 1-28 (the day in columns 2-5),
    blank entry lines and line 105, the template of the open columns."""
    sep = "\xb3"

    def entry(day, text, note):
        return (sep + (str(day).rjust(4) if day else "    ") + sep + text.ljust(34)[:34] + sep
                + note.ljust(38)[:38] + sep)

    lines = ["  MENU INDEX   " + title, "  Day  Week / Weekday", "\xc4" * 80, ""]
    for d in range(1, 29):
        lines.append(entry(d, f"Week {(d - 1) // 7 + 1}  {WEEKDAYS[(d - 1) % 7]}",
                           "Cycle menu" if d % 7 else "Cycle menu, Sunday dinner"))
    while len(lines) < 104:
        lines.append(entry(0, "", ""))
    lines.append(entry(0, "", ""))  # line 105: the template
    lines.append(" End of index")
    return b"".join(l.ljust(80)[:80].encode("latin-1") + b"\r\n" for l in lines)


def write(root, rel, data):
    path = os.path.join(root, *rel.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo", "station")
    menu = "c/qmt/menu"
    for s, diets in DIETS.items():
        counts = PORTION_COUNTS.get(s)
        write(root, f"{menu}/stemp{s}.4", to_bytes(template_lines(diets, counts)))
        write(root, f"{menu}/stemp{s}.1", to_bytes(template_lines(diets, counts)))
    for s, diets in FALLBACK_DIETS.items():
        write(root, f"{menu}/stemp{s}.1", to_bytes(template_lines(diets)))
    for fac, shift in (("4", 0), ("1", 2)):
        for s, diets in DIETS.items():
            for d in range(1, 29):
                write(root, f"{menu}/smenu{fac}/M{d}T{s}.{fac}",
                      to_bytes(day_lines(diets, d, shift, PORTION_COUNTS.get(s))))
        write(root, f"{menu}/spmes.{fac}", records(SPECIAL_MESSAGES[fac], 130, 10))
        write(root, f"{menu}/MIndex.{fac}",
              menu_index("MAPLE GROVE CARE CENTER" if fac == "4" else "ALTERNATE MENU 1"))
    write_analyses(root, menu)
    write(root, "c/qmt/ref/Diet4", records(DIET_FILE, 40, len(DIET_FILE)))
    write(root, "c/qmt/prog/setup/signa.4", records([SIG_INITIALS.ljust(7) + SIG_DATE], 48, 1))
    write(root, "c/qmt/prog/setup/MenuSet.4", menuset())
    write(root, f"{menu}/smart1", smart1())
    write(root, f"{menu}/smart2", smart2())
    write(root, f"{menu}/VENDOR.TXT", vendor_text())
    for s in (1, 2):
        for d in range(1, 4):
            write(root, f"c/qmt/revazer/M{d}T{s}.2", to_bytes(day_lines(DIETS[s], d + 10, 1, PORTION_COUNTS.get(s))))
    for digit in range(10):
        write(root, f"c/qmt/pics/SIG/{SIG_INITIALS}{digit}.bmp", signature_picture(digit))


if __name__ == "__main__":
    main()
