"""Reference tables of the master database: classes, dimension-label flags,
duct materials, air properties, user kinds and the defaults of Information and
印刷.  Run from anywhere; writes data/master/rows/*.tsv."""

import math

from mdio import write_rows
import names

# --- Dry air at standard pressure -------------------------------------------
P_STD = 101325.0  # Pa
R_AIR = 287.05  # J/(kg K), specific gas constant of dry air
MU_REF = 1.716e-5  # Pa s at 273.15 K  (Sutherland's law)
T_REF = 273.15
S_SUTH = 110.4  # K


def air_density(t_c):
    """Ideal-gas density of dry air at 101.325 kPa, kg/m3."""
    return P_STD / (R_AIR * (t_c + 273.15))


def air_viscosity(t_c):
    """Dynamic viscosity of dry air by Sutherland's law, Pa s."""
    t = t_c + 273.15
    return MU_REF * (t / T_REF) ** 1.5 * (T_REF + S_SUTH) / (t + S_SUTH)


def air_rows():
    rows = []
    for n, t in enumerate(range(-20, 61), start=1):
        rho = air_density(t)
        nu = air_viscosity(t) / rho  # m2/s
        rows.append((n, float(t), round(rho, 4), round(nu * 1e5, 3)))
    return rows


# --- Level-2 classes (分類２) -------------------------------------------------
# (id, name, drawing-only, duct material needed)
BUNRUI2 = [
    (1, "ダクト", False, True),
    (2, "曲がり", False, False),
    (3, "フレキシブルダクト", False, True),
    (4, "消音エルボ", False, False),
    (5, "チャンバー・ボックス", False, False),
    (6, "機器・フィルター", False, False),
    (7, "拡大", False, False),
    (8, "縮小", False, False),
    (9, "変形", False, False),
    (10, "分岐(直通側)", False, False),
    (11, "分岐(分流側)", False, False),
    (12, "合流(直通側)", False, False),
    (13, "合流(合流側)", False, False),
    (14, "消音セル", False, False),
    (15, "ダンパー", False, False),
    (16, "オリフィス", False, False),
    (17, "吸込口", False, False),
    (18, "吹出口", False, False),
    (19, "空調機", False, False),
    (20, "ファン", False, False),
    (21, "その他", False, False),
]

# --- Level-1 classes (分類１): shape family of the outlet side -----------------
# The default type of a new row follows the previous row's level-1 class:
# after 1, 4 or 5 the first type of class 1 (the rectangular duct), after 2 or 3
# the first type of class 3 (the round duct).
BUNRUI1 = [
    (1, "長方形"),
    (2, "長方形→円形"),
    (3, "円形"),
    (4, "円形→長方形"),
    (5, "その他"),
]

# --- Components of the drawing and their dimension-label flags ---------------
# Flags 1..5: line 1 shows 番号, 名称, 寸法, 長さ, 風量; flags 6..10 the same on line 2.
BUZAI = [
    (1, "ダクト", {3, 4, 10}),
    (2, "空調機・ファン", {2, 10}),
    (3, "チャンバー・ボックス", {2, 8}),
    (4, "吸込口", {2, 10}),
    (5, "吹出口", {2, 10}),
    (6, "曲がり部", set()),
    (7, "分岐", set()),
    (8, "拡大", {3}),
    (9, "縮小", {3}),
    (10, "消音セル", {2}),
    (11, "ダンパー", {2}),
    (12, "変形", {3}),
    (13, "オリフィス", {2}),
    (14, "ユーザー登録局部抵抗", {2}),
]

# --- Duct materials: (abbreviation, name, absolute roughness in mm) ----------
# Roughness values of the kind found in duct-design handbooks.
MATERIALS = [
    ("亜鉛鉄板", "亜鉛鉄板ダクト", 0.15),
    ("スパイラル", "スパイラルダクト(亜鉛鉄板)", 0.09),
    ("ステンレス", "ステンレス鋼板ダクト", 0.03),
    ("アルミ", "アルミニウム板ダクト", 0.05),
    ("塩ビ", "硬質塩化ビニル板ダクト", 0.01),
    ("グラスウール", "グラスウールダクト", 0.9),
    ("内張り", "グラスウール内張りダクト", 1.5),
    ("フレキ", "フレキシブルダクト", 3.0),
    ("鋼板", "鋼板ダクト(溶接・塗装)", 0.1),
    ("コンクリート", "コンクリートダクト", 1.5),
]


def main():
    write_rows(names.TEMP_TABLE, names.TEMP_FIELDS, air_rows())
    write_rows(names.BUNRUI2_TABLE, names.BUNRUI2_FIELDS, BUNRUI2)
    write_rows(names.BUNRUI1_TABLE, names.BUNRUI1_FIELDS, BUNRUI1)
    write_rows(
        names.BUZAI_TABLE,
        names.BUZAI_FIELDS,
        [(n,) + tuple(j in flags for j in range(1, 11)) for n, _, flags in BUZAI],
    )
    write_rows(
        names.MATERIAL_TABLE,
        names.MATERIAL_FIELDS,
        [(i + 1, a, m, r) for i, (a, m, r) in enumerate(MATERIALS)],
    )
    write_rows(names.KIKI_TABLE, names.KIKI_FIELDS, [(201, "ユーザー登録局部抵抗", 0.0)])
    # Information and 印刷 carry their one record in their table definitions.


if __name__ == "__main__":
    main()
