"""Table and field names of the fixed tables that the row files fill.

They must match the table definitions in data/master/tables/*.tbl; check.py
compares them when those files are present."""

CATALOGUE_TABLE = "局部抵抗"
CATALOGUE_ORDER_FIELD = "HyoujiJun"  # display-order number (index SubKey)

LABEL_FIELDS = ["NyuuryokuKoumoku_%d%d" % (j, i + 1) for j in range(4) for i in range(4)]

CATALOGUE_FIELDS = (
    ["RecNum", CATALOGUE_ORDER_FIELD, "Meisyou", "Bunrui_ID1", "Bunrui_ID2"]
    + LABEL_FIELDS
    + [
        "入力条件",
        "KeisanKigou_Kensetusyou",
        "KeisanKigou_Binran",
        "Katachi_In",
        "Katachi_Out",
        "ZubanFileName",
        "SymbolFileID",
        "SymbolMaskFileID",
    ]
)

BUNRUI1_TABLE = "分類１"
BUNRUI1_FIELDS = ["Bunrui_ID1", "Meisyou"]

BUNRUI2_TABLE = "分類２"
BUNRUI2_FIELDS = ["Bunrui_ID2", "Meisyou", "アイソメ図専用フラグ", "ダクト材質指定フラグ"]

BUZAI_TABLE = "部材表示設定"
BUZAI_FIELDS = ["No"] + [p + str(line) for line in (1, 2) for p in ("番号", "名称", "寸法", "長さ", "風量")]

MATERIAL_TABLE = "ダクト材質"
MATERIAL_FIELDS = ["RecNum", "省略名", "Meisyou", "ZettaiSodo"]

TEMP_TABLE = "温度と密度と動粘度"
TEMP_FIELDS = ["RecNum", "温度", "密度", "動粘度"]

KIKI_TABLE = "機器"
KIKI_FIELDS = ["KikiBangou", "Meisyou", "Teikou"]
