/*
 * Builds the text that travels with a numbered run-time error. A thrower gives a number and
 * perhaps its own wording; when the wording is empty, the constructor looks the number up in a
 * fixed table of Japanese messages. Number and message are then joined once into a byte string
 * that the exception keeps, so a handler can test the number, show the description or log the
 * joined text without building anything again.
 */
#include "platform/VbError.h"

VbError::VbError(int32_t number, QString description)
    : m_number(number), m_description(std::move(description))
{
    // An empty description means "use the standard text", so a caller can't ask for an error with
    // no text when its number is in the table. A number without a case stays empty: 9999 leaves
    // the description empty and what() gives "9999: ".
    if (m_description.isEmpty())
        m_description = standardDescription(number);
    // Built here and kept in a member because what() is noexcept and returns a bare pointer into
    // it. The pointer is good only as long as this exception object lives. The bytes are UTF-8:
    // Overflow becomes "6: オーバーフローしました。".
    m_what = (QString::number(m_number) + QStringLiteral(": ") + m_description).toUtf8();
}

VbError VbError::beyondFileSizeLimit()
{
    // The text must not be empty, or the constructor would put in the ordinary DiskFull message
    // and the two causes would read the same.
    return VbError(VbErr::DiskFull,
                   QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。"));
}

QString VbError::standardDescription(int32_t number)
{
    // Two constants with the same value would not compile as cases here, so each number has at
    // most one text. Similar errors of the run-time and the database engine keep separate entries:
    // 53 and 3024 both report a missing file, in different words. A number added to VbErr needs a
    // case here if it is to have a default message.
    switch (number) {
    case VbErr::InvalidProcedureCall: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case VbErr::Overflow: return QStringLiteral("オーバーフローしました。");
    case VbErr::OutOfMemory: return QStringLiteral("メモリが不足しています。");
    case VbErr::SubscriptOutOfRange: return QStringLiteral("インデックスが有効範囲にありません。");
    case VbErr::DivisionByZero: return QStringLiteral("0 で除算しました。");
    case VbErr::TypeMismatch: return QStringLiteral("型が一致しません。");
    case VbErr::BadFileNameOrNumber: return QStringLiteral("ファイル名または番号が不正です。");
    case VbErr::FileNotFound: return QStringLiteral("ファイルが見つかりません。");
    case VbErr::BadFileMode: return QStringLiteral("ファイル モードが不正です。");
    case VbErr::FileAlreadyOpen: return QStringLiteral("ファイルは既に開かれています。");
    case VbErr::DeviceIOError: return QStringLiteral("デバイス I/O エラーです。");
    case VbErr::FileAlreadyExists: return QStringLiteral("既に同名のファイルが存在しています。");
    case VbErr::DiskFull: return QStringLiteral("ディスクの空き容量が不足しています。");
    case VbErr::InputPastEndOfFile: return QStringLiteral("ファイルにこれ以上データがありません。");
    case VbErr::PermissionDenied: return QStringLiteral("書き込みできません。");
    case VbErr::PathFileAccessError: return QStringLiteral("パス名が無効です。");
    case VbErr::PathNotFound: return QStringLiteral("パスが見つかりません。");
    case VbErr::ObjectNotSet: return QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。");
    case VbErr::InvalidUseOfNull: return QStringLiteral("Null の使い方が不正です。");
    case VbErr::CollectionKeyExists: return QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。");
    case VbErr::ElementNotFound: return QStringLiteral("要素が見つかりません。");
    case VbErr::DbNoCurrentRecord: return QStringLiteral("カレント レコードがありません。");
    case VbErr::DbDuplicateKey: return QStringLiteral("インデックス、主キー、またはリレーションシップで重複する値が生成されるため、テーブルを変更できませんでした。");
    case VbErr::DbCouldNotOpen: return QStringLiteral("ファイルを開けませんでした。");
    case VbErr::DbFileLocked: return QStringLiteral("ファイルは既に使用されています。");
    case VbErr::DbItemNotFound: return QStringLiteral("このコレクションには項目がありません。");
    case VbErr::DbObjectExists: return QStringLiteral("オブジェクトは既に存在します。");
    case VbErr::DbObjectNotFound: return QStringLiteral("オブジェクトが見つかりません。");
    case VbErr::DbFieldTooSmall: return QStringLiteral("フィールドが小さすぎるため、追加しようとしたデータを格納できません。");
    case VbErr::DbDataTypeConversion: return QStringLiteral("データ型の変換エラーです。");
    case VbErr::DbZeroLengthNotAllowed: return QStringLiteral("フィールドに長さ 0 の文字列を入力することはできません。");
    case VbErr::DbFieldRequired: return QStringLiteral("フィールドには値が必要です。");
    case VbErr::DbUpdateWithoutEdit: return QStringLiteral("AddNew または Edit を実行していないため、更新やキャンセルはできません。");
    case VbErr::DbInvalidOperation: return QStringLiteral("操作が無効です。");
    case VbErr::DbNotIndexed: return QStringLiteral("インデックスがありません。");
    case VbErr::DbNotADatabase: return QStringLiteral("データベースの形式を認識できません。");
    case VbErr::DbEngineError: return QStringLiteral("データベース エンジンのエラーです。");
    case VbErr::DbNoCurrentIndex: return QStringLiteral("カレント インデックスがないため、この操作は無効です。");
    case VbErr::DbFileNotFound: return QStringLiteral("ファイルが見つかりませんでした。");
    case VbErr::DbReadOnly: return QStringLiteral("データベースまたはオブジェクトが読み取り専用なので、更新できません。");
    case VbErr::DbNoTransaction: return QStringLiteral("トランザクションを開始せずにコミットまたはロールバックしようとしました。");
    case VbErr::DbKeyNull: return QStringLiteral("インデックスまたは主キーには Null 値を使用できません。");
    case VbErr::DbRecordDeleted: return QStringLiteral("レコードは削除されています。");
    case VbErr::DbDatabaseExists: return QStringLiteral("データベースは既に存在します。");
    case VbErr::DbOperationNotSupported: return QStringLiteral("この種類のオブジェクトでは、この操作はサポートされていません。");
    case VbErr::DbInvalidFieldType: return QStringLiteral("フィールドのデータ型が無効です。");
    case VbErr::DbFieldInIndex: return QStringLiteral("インデックスの一部であるフィールドは削除できません。");
    case VbErr::DbPrimaryKeyExists: return QStringLiteral("主キーは既に存在します。");
    case VbErr::DbInvalidName: return QStringLiteral("名前が正しくありません。");
    case VbErr::DbTableInUse: return QStringLiteral("テーブルは使用中のため、ロックできませんでした。");
    case VbErr::DbNoFields: return QStringLiteral("フィールドが定義されていません。");
    default: return {};
    }
}
