"""The fitting catalogue 局部抵抗: every standard type with its class, shapes,
calculation symbols and the sixteen input-item labels.

Label conventions used throughout (the dialog and the calculation read them):
  Q-+   air volume taken over from the previous row, used for the velocity and
        passed on to the next row
  W-+   a size taken over from the previous row and passed on (no change)
  W1-   the inlet size, used for the velocity; W2+ the outlet size passed on
  Q2*+  a read-only air volume derived from the others and passed on
  Q1=   an air volume added in a derived sum (merges: Q2 = Q1 + Q3)
  Q+\\   an air volume entered on the first row of a system (inlets, the unit)
Only one label per symbol Q, D, W, H carries "+", since the next row takes the
first one and the commit keeps the last one.
"""

# Katachi codes
RECT, ROUND, NONE = 0, 1, -1

# Inlet and outlet image bases of the drawing's symbols: (round, rectangular)
INLET_BASE = {70: (1110, 1090), 71: (1150, 1130), 72: (1070, 1050), 73: (2170, 2170),
              74: (2170, 2170), 75: (2050, 2050), 76: (2070, 2070), 77: (1030, 1010),
              78: (1030, 1030)}
OUTLET_BASE = {79: 2090, 80: 2090, 83: 2170, 84: 2170, 85: 2170, 86: 2170, 87: 2110,
               88: 2130, 89: 2150, 90: (1150, 1130), 91: (1070, 1050), 92: 2190,
               93: (2030, 2010), 94: (2030, 2010)}

RECT_IN = {0: "Q-+", 1: "W-+", 2: "H-+"}
ROUND_IN = {0: "Q-+", 1: "D-+"}
SHAPE_LIST = "断面;円形!2!3;角形!1;#0"  # hides W, H for round and D for rectangular

TYPES = []


def t(num, name, cls, kin, kout, labels, gov="", hb="", rule="", note=""):
    TYPES.append(dict(num=num, name=name, cls=cls, kin=kin, kout=kout,
                      labels=dict(labels), gov=gov, hb=hb, rule=rule, note=note))


def merged(*dicts):
    out = {}
    for d in dicts:
        out.update(d)
    return out


# ---- straight ducts -----------------------------------------------------------
t(1, "長方形ダクト", 1, RECT, RECT, merged(RECT_IN, {8: "管"}))
t(2, "円形ダクト", 1, ROUND, ROUND, merged(ROUND_IN, {8: "管"}))
t(3, "フレキシブルダクト", 3, ROUND, ROUND, merged(ROUND_IN, {8: "管"}))

# ---- chamber rows (written by the chamber and box dialog) ---------------------
t(4, "チャンバー内曲がり", 5, RECT, RECT,
  {4: "Q-+", 5: "W1", 6: "H1", 9: "W2+", 10: "H2+"}, gov="A19")
t(9, "チャンバー入口(急拡大)", 5, RECT, RECT,
  {5: "W1-", 6: "H1-", 8: "Q-+", 9: "W2+", 10: "H2+"}, gov="A15")
t(11, "チャンバー出口(急縮小)", 5, RECT, RECT,
  {1: "W1-", 2: "H1-", 12: "Q-+", 13: "W2+", 14: "H2+"}, gov="A17")
t(20, "チャンバー内分岐", 5, RECT, RECT,
  {4: "Q1-", 5: "W1-", 6: "H1-", 8: "Q2", 12: "Q3+", 13: "W3+", 14: "H3+"}, gov="A3",
  rule="C>=4;")

# ---- bends --------------------------------------------------------------------
t(5, "長方形ベンド", 2, RECT, RECT, merged(RECT_IN, {8: "R"}), gov="A1")
t(6, "長方形ベンド(便覧)", 2, RECT, RECT, merged(RECT_IN, {8: "R", 9: "θ"}), hb="A6")
t(7, "長方形直角エルボ(ガイドベーン付)", 2, RECT, RECT,
  merged(RECT_IN, {8: "r", 9: "s", 10: "L~0~999999"}), gov="A14_1")
t(8, "長方形直角エルボ(ガイドベーン付,風速別)", 2, RECT, RECT,
  merged(RECT_IN, {8: "ベーン形状;単板;二重板(翼形);", 9: "r", 10: "s"}), gov="A14_2")
t(10, "長方形折れ曲がり", 2, RECT, RECT, merged(RECT_IN, {8: "θ"}), gov="C5")
t(12, "円形ベンド", 2, ROUND, ROUND, merged(ROUND_IN, {8: "R", 9: "θ"}), gov="B1")
t(13, "円形えび曲がり", 2, ROUND, ROUND,
  merged(ROUND_IN, {8: "えび曲がり;３ピース;４ピース;５ピース;", 9: "R"}), gov="B3")
t(14, "円形折れ曲がり", 2, ROUND, ROUND, merged(ROUND_IN, {8: "θ"}), gov="B2")
t(15, "フレキシブルダクトの曲がり", 3, ROUND, ROUND,
  {0: "Q-+", 8: "呼び径;100;125;150;175;200;250;300;", 9: "R", 10: "θ"}, gov="D1")
t(16, "長方形直角エルボ(幅変化,便覧)", 2, RECT, RECT,
  {0: "Q-+", 1: "W-", 2: "H-+", 9: "W2+"}, hb="A16")
t(58, "長方形ダクトの段違い", 2, RECT, RECT,
  merged(RECT_IN, {8: "R", 9: "θ", 10: "長"}), gov="A20")
t(59, "円形ダクトの段違い", 2, ROUND, ROUND,
  merged(ROUND_IN, {8: "R", 9: "θ", 10: "長"}), gov="A21")
t(64, "円形ダクトの段違い(便覧)", 2, ROUND, ROUND,
  merged(ROUND_IN, {8: "θ", 9: "L~0~999999"}), hb="G6")
t(101, "消音エルボ(長方形)", 4, RECT, RECT, merged(RECT_IN, {8: "R"}), gov="A1")
t(102, "消音エルボ(円形)", 4, ROUND, ROUND, merged(ROUND_IN, {8: "R", 9: "θ"}), gov="B1")
t(121, "吸込口チャンバー(抵抗入力)", 2, RECT, RECT, merged(RECT_IN, {8: "抵"}))

# ---- branches (diverging): velocity of the common (inlet) duct ----------------
BR_STRAIGHT = {0: "Q1-", 1: "W1-", 2: "H1-", 8: "Q2*+", 9: "W2+", 10: "H2+", 12: "Q3"}
t(17, "長方形分岐(直通側)", 10, RECT, RECT, BR_STRAIGHT, gov="A2", rule="C>=0;")
t(19, "長方形直角分岐(長方形→長方形,直通側)", 10, RECT, RECT,
  {0: "Q1-", 1: "W-+", 2: "H-+", 8: "Q2*+", 12: "Q3"}, gov="A6", rule="C>=0;")
t(23, "長方形直角分岐(長方形→円形,長方形ﾎｯﾊﾟｰ付,直通側)", 10, RECT, RECT,
  {0: "Q1-", 1: "W-+", 2: "H-+", 8: "Q2*+", 12: "Q3"}, gov="A6", rule="C>=0;")
t(31, "長方形分岐(角度付き,直通側,便覧)", 10, RECT, RECT,
  merged(BR_STRAIGHT, {4: "θ"}), hb="E2_2", rule="C>=0;")
t(34, "円形分岐(直通側)", 10, ROUND, ROUND,
  {0: "Q1-", 1: "D-+", 8: "Q2*+", 12: "Q3"}, gov="B4", rule="C>=0;")

BR_SIDE_RECT = {0: "Q1-", 1: "W-", 2: "H-", 8: "Q3+", 9: "W3+", 10: "H3+"}
BR_SIDE_RECT1 = {0: "Q1-", 1: "W1-", 2: "H1-", 8: "Q3+", 9: "W3+", 10: "H3+"}
BR_SIDE_ROUND = {0: "Q1-", 1: "D1-", 8: "Q3+", 9: "D3+"}
BR_SIDE_ROUND_SAME = {0: "Q1-", 1: "D-+", 8: "Q3+"}
t(21, "長方形直角分岐(長方形→長方形,分流側)", 11, RECT, RECT, BR_SIDE_RECT, gov="A7", rule="8>=0;")
t(22, "円形直角分岐(分流側)", 11, ROUND, ROUND, BR_SIDE_ROUND, gov="B5", rule="8>=0;")
t(24, "長方形直角分岐(長方形→円形,長方形ﾎｯﾊﾟｰ付,分流側)", 11, RECT, ROUND,
  {0: "Q1-", 1: "W-", 2: "H-", 8: "Q3+", 9: "D+"}, gov="A8", rule="8>=0;")
t(25, "長方形45ﾟ分岐(分流側)", 11, RECT, RECT, BR_SIDE_RECT, gov="A10", rule="8>=0;")
t(26, "長方形割込分岐(分流側)", 11, RECT, RECT,
  {0: "Q1-", 1: "W-", 2: "H-", 8: "Q2*", 9: "Q3+", 10: "W3+", 11: "H3+"}, gov="A13",
  rule="9>=0;")
t(30, "長方形分岐(角度付き,分流側,便覧)", 11, RECT, RECT,
  merged(BR_SIDE_RECT1, {12: "θ"}), hb="E2_1", rule="8>=0;")
t(32, "長方形ズボン分岐(便覧)", 11, RECT, RECT, BR_SIDE_RECT1, hb="E1_1", rule="8>=0;")
t(35, "長方形直角分岐(長方形→円形,分流側)", 11, RECT, ROUND,
  {0: "Q1-", 1: "W-", 2: "H-", 8: "Q3+", 9: "D+"}, gov="A9", rule="8>=0;")
t(36, "円形ｺﾆｶﾙ分岐(分流側)", 11, ROUND, ROUND, BR_SIDE_ROUND, gov="B9", rule="8>=0;")
t(37, "円形Ｙ分岐(同径,分流側)", 11, ROUND, ROUND, BR_SIDE_ROUND_SAME, gov="B8", rule="8>=0;")
t(38, "円形直角分岐(同径,分流側)", 11, ROUND, ROUND, BR_SIDE_ROUND_SAME, gov="B10", rule="8>=0;")
t(48, "円形45ﾟ取出し分岐(分流側)", 11, ROUND, ROUND, BR_SIDE_ROUND, gov="B7", rule="8>=0;")

# ---- merges (converging): velocity of the combined (outlet) duct -------------
t(18, "長方形割込合流(枝側)", 13, RECT, RECT,
  {0: "Q3-", 1: "Q1=", 2: "Q2*+", 8: "W+", 9: "H+"}, gov="A11")
t(27, "長方形割込合流(直通側)", 12, RECT, RECT,
  {0: "Q1-", 1: "Q3=", 2: "Q2*+", 8: "W+", 9: "H+"}, gov="A12")
t(28, "長方形合流(直通側)", 12, RECT, RECT,
  {0: "Q1-", 1: "W1-", 2: "H1-", 4: "Q3=", 8: "Q2*+", 9: "W2+", 10: "H2+"}, gov="A4")
t(29, "長方形直角合流(合流側)", 13, RECT, RECT,
  {0: "Q3-", 1: "W3-", 2: "H3-", 4: "Q1=", 8: "Q2*+", 9: "W2+", 10: "H2+"}, gov="A5")
t(33, "長方形ズボン合流(便覧)", 13, RECT, RECT,
  {0: "Q1-", 1: "W1-", 2: "H1-", 4: "Q3=", 8: "Q2*+", 9: "W2+", 10: "H2+"}, hb="E1_2")
t(39, "円形合流(直通側)", 12, ROUND, ROUND,
  {0: "Q1-", 1: "Q3=", 2: "Q2*+", 8: "D+"}, gov="B11")
MG_SIDE_ROUND = {0: "Q3-", 1: "D3-", 4: "Q1=", 8: "Q2*+", 9: "D1+"}
t(40, "円形直角合流(合流側)", 13, ROUND, ROUND, MG_SIDE_ROUND, gov="B12")
t(41, "円形45ﾟ合流(合流側)", 13, ROUND, ROUND, MG_SIDE_ROUND, gov="B13")
t(42, "円形Ｙ合流(合流側)", 13, ROUND, ROUND, MG_SIDE_ROUND, gov="B14")

# ---- expansions, contractions, transitions -----------------------------------
RECT_CHANGE = {0: "Q-+", 1: "W1-", 2: "H1-", 8: "W2+", 9: "H2+"}
ROUND_CHANGE = {0: "Q-+", 1: "D1-", 8: "D2+"}
t(43, "長方形急拡大", 7, RECT, RECT, RECT_CHANGE, gov="A15", rule="1*2>=8*9;")
t(44, "長方形急縮小", 8, RECT, RECT, RECT_CHANGE, gov="A17", rule="8*9>=1*2;")
t(45, "長方形拡大", 7, RECT, RECT, merged(RECT_CHANGE, {10: "θ"}), gov="A16", rule="1*2>=8*9;")
t(46, "長方形縮小", 8, RECT, RECT, merged(RECT_CHANGE, {10: "θ"}), gov="A18", rule="8*9>=1*2;")
t(47, "円形急拡大", 7, ROUND, ROUND, ROUND_CHANGE, gov="B15", rule="1>=8;")
t(49, "円形急縮小", 8, ROUND, ROUND, ROUND_CHANGE, gov="B17", rule="8>=1;")
t(50, "円形拡大", 7, ROUND, ROUND, merged(ROUND_CHANGE, {9: "θ"}), gov="B16", rule="1>=8;")
t(51, "円形縮小", 8, ROUND, ROUND, merged(ROUND_CHANGE, {9: "θ"}), gov="B18", rule="8>=1;")
t(52, "円形急縮小(入口丸み付)", 8, ROUND, ROUND, ROUND_CHANGE, gov="C7", rule="8>=1;")
t(53, "円形急拡大・急縮小(便覧)", 7, ROUND, ROUND, ROUND_CHANGE, hb="F11")
t(54, "長方形変形(同断面,便覧)", 9, RECT, RECT, RECT_CHANGE, hb="C26")
t(55, "円形変形(偏心,便覧)", 9, ROUND, ROUND, ROUND_CHANGE, hb="C26")
t(56, "長方形→円形変形(便覧)", 9, RECT, ROUND,
  {0: "Q-+", 1: "W-", 2: "H-", 8: "D+", 9: "θ"}, hb="B5")
t(57, "円形→長方形変形(便覧)", 9, ROUND, RECT,
  {0: "Q-+", 1: "D-", 8: "W+", 9: "H+", 10: "θ"}, hb="B5")

# ---- boxes (one row, calculation method 0) -----------------------------------
BOX1 = {0: "Q-+", 1: "W1-", 2: "H1-", 10: "L", 11: "H2"}
BOX2 = {0: "Q1-", 1: "W1-", 2: "H1-", 4: "W2", 5: "Q2+", 11: "Q3"}
t(60, "ボックス(１方向,内張りなし)", 5, RECT, RECT, BOX1, gov="C14")
t(61, "ボックス(２方向,内張りなし)", 5, RECT, RECT, BOX2, gov="C15")
t(62, "ボックス(１方向,内張りあり)", 5, RECT, RECT, BOX1, gov="C14")
t(63, "ボックス(２方向,内張りあり)", 5, RECT, RECT, BOX2, gov="C15")

# ---- dampers, orifices, silencers ---------------------------------------------
t(65, "長方形ダンパー(単翼,便覧)", 15, RECT, RECT, merged(RECT_IN, {8: "θ"}), hb="H11")
t(66, "円形ダンパー(単翼,便覧)", 15, ROUND, ROUND, merged(ROUND_IN, {8: "θ"}), hb="H13")
t(67, "多翼ダンパー(平行翼,便覧)", 15, RECT, RECT, merged(RECT_IN, {8: "θ", 9: "N"}), hb="H9")
t(68, "多翼ダンパー(対向翼,便覧)", 15, RECT, RECT, merged(RECT_IN, {8: "θ", 9: "N"}), hb="H10")
t(69, "円形ダンパー(単翼)", 15, ROUND, ROUND, merged(ROUND_IN, {8: "θ"}), gov="C6")
t(96, "防火ダンパー(長方形)", 15, RECT, RECT, RECT_IN, gov="C8")
t(97, "防火ダンパー(円形)", 15, ROUND, ROUND, ROUND_IN, gov="C8")
t(98, "逆流防止ダンパー(長方形)", 15, RECT, RECT, RECT_IN, gov="C9")
t(99, "オリフィス(長方形)", 16, RECT, RECT, merged(RECT_IN, {8: "P"}), gov="C4")
t(100, "オリフィス(円形)", 16, ROUND, ROUND, merged(ROUND_IN, {8: "P"}), gov="C4")
t(103, "消音器(長方形,抵抗入力)", 14, RECT, RECT, merged(RECT_IN, {8: "抵"}))
t(104, "消音器(円形,抵抗入力)", 14, ROUND, ROUND, merged(ROUND_IN, {8: "抵"}))

# ---- inlets: first row of a system, the air volume is entered -----------------
INLET_RECT = {0: "Q+\\", 1: "W+", 2: "H+"}
INLET_ROUND = {0: "Q+\\", 1: "D+"}
t(70, "吸込グリル", 17, NONE, RECT, merged(INLET_RECT, {8: "F"}), gov="C2")
t(71, "吸込口(抵抗入力)", 17, NONE, RECT, merged(INLET_RECT, {8: "抵"}))
t(72, "外気取入ガラリ", 17, NONE, RECT, merged(INLET_RECT, {8: "F"}), gov="C2")
t(73, "線状吸込口(ＢＬ－Ｓ形)", 17, NONE, RECT, {0: "Q+\\", 1: "L"}, gov="平成10年H2_45_BL_S")
t(74, "線状吸込口(ＢＬ－Ｄ形)", 17, NONE, RECT, {0: "Q+\\", 1: "L"}, gov="平成10年H2_45_BL_D")
t(75, "フード(抵抗入力)", 17, NONE, RECT, merged(INLET_RECT, {8: "抵"}))
t(76, "パンチング吸込口", 17, NONE, RECT, merged(INLET_RECT, {8: "P"}), gov="C4")
t(77, "管入口", 17, NONE, ROUND,
  {0: "Q+\\", 1: "D+", 2: "W+", 3: "H+",
   8: "入口形状;壁付き・短ダクト付き;突出し;ベルマウス;面取り;", 9: SHAPE_LIST}, gov="C1")
t(78, "丸形吸込口(抵抗入力)", 17, NONE, ROUND, merged(INLET_ROUND, {8: "抵"}))

# ---- outlets: last row of a run, the air volume comes from the previous row ---
ANEMO = {0: "Q-+", 9: "サイズ;15号;20号;25号;30号;35号;40号;45号;50号;", 10: "ダンパー;なし;あり;"}
t(79, "丸形アネモ吹出口(Ｃ２形)", 18, ROUND, NONE, ANEMO, gov="平成18年H2_38a_C2")
t(80, "丸形アネモ吹出口(ＣＡ形)", 18, ROUND, NONE, ANEMO, gov="平成18年H2_38a_CA")
t(81, "角形アネモ吹出口(Ｅ２形)", 18, ROUND, NONE, ANEMO, gov="平成18年H2_38b_E2")
t(82, "角形アネモ吹出口(ＥＡ形)", 18, ROUND, NONE, ANEMO, gov="平成18年H2_38b_EA")
BL = {0: "Q-+", 1: "L", 8: "ダンパー;なし;あり;"}
for n, k in zip((83, 84, 85, 86), "SDTK"):
    t(n, "線状吹出口(ＢＬ－%s形)" % chr(ord(k) + 0xFEE0), 18, NONE, NONE, BL,
      gov="平成10年H2_43a_BL_" + k)
t(87, "ユニバーサル形吹出口", 18, RECT, NONE,
  {0: "Q-+", 1: "W+", 2: "H+", 8: "F", 9: "形式;ユニバーサル形(二重羽根);グリル形(単羽根);"},
  gov="Z3_49")
t(88, "吹出グリル", 18, RECT, NONE, {0: "Q-+", 1: "W+", 2: "H+", 8: "F"}, gov="C3")
t(89, "吹出グリル(便覧)", 18, RECT, NONE, {0: "Q-+", 1: "W+", 2: "H+", 8: "F"}, hb="F16")
t(90, "吹出口(抵抗入力)", 18, RECT, NONE, {0: "Q-+", 1: "W+", 2: "H+", 8: "抵"})
t(91, "パンチング吹出口", 18, RECT, NONE, {0: "Q-+", 1: "W+", 2: "H+", 8: "P"}, gov="C4")
t(92, "ノズル形吹出口", 18, ROUND, NONE, {0: "Q-+", 1: "D+"}, gov="平成18年Z2_47")
t(93, "管出口", 18, ROUND, NONE,
  {0: "Q-+", 1: "D-+", 2: "W-+", 3: "H-+", 7: "出口形状;壁付き;突出し;拡大ダクト付き;",
   8: SHAPE_LIST}, gov="C10")
t(94, "丸形吹出口(抵抗入力)", 18, ROUND, NONE, {0: "Q-+", 1: "D+", 8: "抵"})
CL = {0: "Q-+", 1: "L"}
for n, k in zip(range(106, 114), (1, 2, 3, 4, 5, 6, 8, 10)):
    t(n, "線状吹出口(ＣＬ－%s形)" % str(k).translate(str.maketrans("0123456789", "０１２３４５６７８９")),
      18, NONE, NONE, CL, gov="平成18年H2_41b_CL%d" % k)
TL = {0: "Q-+", 1: "L", 8: "列数;１列;２列;３列;４列;"}
for n, k in zip((114, 115, 116), (13, 19, 25)):
    t(n, "線状吹出口(ＴＬ－%s形)" % str(k).translate(str.maketrans("0123456789", "０１２３４５６７８９")),
      18, NONE, NONE, TL, gov="平成18年H2_41c_TL%d" % k)

# ---- equipment ------------------------------------------------------------------
t(95, "その他(計算対象外)", 21, NONE, NONE, {0: "Q-+"})
t(105, "空調機", 19, NONE, RECT, {0: "Q+\\", 8: "機"})
t(117, "ファン(長方形)", 20, RECT, RECT, merged(RECT_IN, {8: "抵~0~9999.99"}))
t(118, "ファン(円形)", 20, ROUND, ROUND, merged(ROUND_IN, {8: "抵~0~9999.99"}))
t(119, "エアフィルター(抵抗入力)", 6, RECT, RECT, merged(RECT_IN, {8: "抵"}))
t(120, "コイル(抵抗入力)", 6, RECT, RECT, merged(RECT_IN, {8: "抵"}))
t(122, "その他局部抵抗(抵抗入力)", 21, NONE, NONE, {0: "Q-+", 8: "抵"})

TYPES.sort(key=lambda d: d["num"])


def level1(d):
    """Level-1 class: the shape family on the outlet side (see gen_reference)."""
    if d["cls"] in (18, 19, 21, 6) or d["kout"] == NONE:
        return 5
    if d["kin"] == RECT and d["kout"] == ROUND:
        return 2
    if d["kin"] == ROUND and d["kout"] == RECT:
        return 4
    return 3 if d["kout"] == ROUND else 1


def symbol_ids(d):
    n = d["num"]
    base = None
    if n in INLET_BASE:
        base = INLET_BASE[n]
    elif n in OUTLET_BASE:
        base = OUTLET_BASE[n]
    elif d["cls"] == 17:
        base = 1090
    elif d["cls"] == 18:
        base = 3150 if not 106 <= n <= 116 else 2170
    if base is None:
        return 0, 0
    if isinstance(base, tuple):
        base = base[0] if d["kout"] == ROUND or d["kin"] == ROUND else base[1]
    return base, base - 10
