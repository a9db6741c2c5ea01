<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>mokeran</name>
    <message>
        <source>もけらんについて</source>
        <translation>About もけらん</translation>
    </message>
    <message>
        <source>もけらん</source>
        <translation>もけらん</translation>
    </message>
    <message>
        <source>SR2 もけらん: SR2 のリプレイをゲームのフォルダと一時フォルダの間で移し、ゲームのセーブデータをバックアップします。</source>
        <translation>SR2 もけらん: moves SR2 replays between the game&apos;s folder and a holding folder, and backs up the game&apos;s save data.</translation>
    </message>
    <message>
        <source>この実行で SR2 のリストが開くフォルダ。</source>
        <translation>The folder the SR2 list starts on, for this run.</translation>
    </message>
    <message>
        <source>この実行で一時フォルダのリストが開くフォルダ。</source>
        <translation>The folder the holding list starts on, for this run.</translation>
    </message>
    <message>
        <source>このヘルプを表示して終了します。</source>
        <translation>Displays this help and exits.</translation>
    </message>
    <message>
        <source>バージョンを表示して終了します。</source>
        <translation>Displays the version and exits.</translation>
    </message>
    <message>
        <source>フォルダは 2 つまでです: SR2 のフォルダと一時フォルダ。</source>
        <translation>At most two folders: SR2&apos;s and the holding one.</translation>
    </message>
    <message>
        <source>「%1」には新しいファイルがあるため、元のファイルを「%2」として残しました。</source>
        <translation>A new file stands at “%1”, so the original file was kept as “%2”.</translation>
    </message>
    <message>
        <source>「%1」を削除できませんでした。%2</source>
        <translation>“%1” could not be removed. %2</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>リプレイをインポートしましたが、セーブデータのバックアップを行っていません。<byte value="xd"/>
このまま終了しますか？</source>
        <translation>Replays were imported, but the save data has not been backed up.<byte value="xd"/>
Quit anyway?</translation>
    </message>
    <message>
        <source>フォルダ「%1」を作成できません。</source>
        <translation>The folder “%1” cannot be made. </translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>次のものはこのコンピューターのリプレイファイルではないため、取り込めません。</source>
        <translation>These are not replay files of this computer and cannot be taken in:</translation>
    </message>
    <message>
        <source>ほか %1 件</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>を移動できません！</source>
        <translation> cannot be moved! </translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>をコピーできません！</source>
        <translation> cannot be copied! </translation>
    </message>
    <message>
        <source>セガラリー２フォルダの選択</source>
        <translation>Select the SEGA RALLY 2 folder</translation>
    </message>
    <message>
        <source>一時フォルダの選択</source>
        <translation>Select the holding folder</translation>
    </message>
    <message>
        <source>SR2フォルダ</source>
        <translation>SR2 folder</translation>
    </message>
    <message>
        <source>一時フォルダ</source>
        <translation>Holding folder</translation>
    </message>
    <message>
        <source>インポート(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>エクスポート(&amp;E)</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>バックアップ(&amp;B)</source>
        <translation>&amp;Backup</translation>
    </message>
    <message>
        <source>リストア(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>リフレッシュ(&amp;F)</source>
        <translation>Re&amp;fresh</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>SR2 フォルダの指定(&amp;S)...</source>
        <translation>&amp;SR2 Folder...</translation>
    </message>
    <message>
        <source>一時フォルダの指定(&amp;T)...</source>
        <translation>Holding Folder (&amp;T)...</translation>
    </message>
    <message>
        <source>もけらん終了(&amp;X)</source>
        <translation>E&amp;xit もけらん</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>リプレイ一覧(&amp;L)...</source>
        <translation>Replay &amp;List...</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>もけらんについて(&amp;A)...</source>
        <translation>&amp;About もけらん...</translation>
    </message>
    <message>
        <source>フォルダ「%1」が見つかりません。</source>
        <translation>The folder “%1” cannot be found.</translation>
    </message>
    <message>
        <source>インポート</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>をインポートできません！</source>
        <translation> cannot be imported! </translation>
    </message>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>をエクスポートできません！</source>
        <translation> cannot be exported! </translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>セーブデータ・設定データをバックアップしますか？</source>
        <translation>Back up the save data and settings?</translation>
    </message>
    <message>
        <source>既存のバックアップを置き換えますか？<byte value="xd"/>
(「いいえ」の場合は、バックアップされません。)</source>
        <translation>Replace the existing backup?<byte value="xd"/>
(With “No”, nothing is backed up.)</translation>
    </message>
    <message>
        <source>をバックアップできませんでした。</source>
        <translation> could not be backed up. </translation>
    </message>
    <message>
        <source>バックアップ</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>をバックアップしました。</source>
        <translation> backed up.</translation>
    </message>
    <message>
        <source>セーブデータ・設定データを1つもバックアップできませんでした。</source>
        <translation>None of the save data and settings could be backed up.</translation>
    </message>
    <message>
        <source>バックアップされていません。</source>
        <translation>There is no backup.</translation>
    </message>
    <message>
        <source>セーブデータ・設定データをリストアしますか？</source>
        <translation>Restore the save data and settings?</translation>
    </message>
    <message>
        <source>をリストアできませんでした。</source>
        <translation> could not be restored. </translation>
    </message>
    <message>
        <source>リストア</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>をリストアしました。</source>
        <translation> restored.</translation>
    </message>
    <message>
        <source>セーブデータ・設定データを1つもリストアできませんでした。</source>
        <translation>None of the save data and settings could be restored.</translation>
    </message>
    <message>
        <source>古いバックアップを削除しますか？</source>
        <translation>Delete the old backups?</translation>
    </message>
    <message>
        <source>SR2 もけらん</source>
        <translation>SR2 もけらん</translation>
    </message>
    <message>
        <source>通常のファイルではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>ファイルの終わりを越えて読み込もうとしました。</source>
        <translation>Tried to read past the end of the file.</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>TIME の推移のグラフ</source>
        <translation>Chart of TIME over time</translation>
    </message>
    <message>
        <source>凡例</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>COURSE が二つ以上あります。絞り込みで COURSE を一つにすると、TIME の推移をグラフにします。</source>
        <translation>There is more than one COURSE. Narrow the rows to one COURSE to chart its TIME over time.</translation>
    </message>
    <message>
        <source>グラフにする TIME がありません。</source>
        <translation>There is no TIME to chart.</translation>
    </message>
    <message>
        <source>%1(ベスト %2)</source>
        <translation>%1 (best %2)</translation>
    </message>
    <message>
        <source>%1 の TIME の推移、%2 点。CAR ごとのベストタイム: %3</source>
        <translation>TIME over time on %1, %2 points. Best time of each CAR: %3</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>一時</source>
        <translation>Holding</translation>
    </message>
    <message>
        <source>読めません</source>
        <translation>Unreadable</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>ベストタイムのみ</source>
        <translation>Best times only</translation>
    </message>
    <message>
        <source>グラフ(&amp;G)</source>
        <translation>Chart (&amp;G)</translation>
    </message>
    <message>
        <source>リプレイ一覧</source>
        <translation>Replay list</translation>
    </message>
    <message>
        <source>絞り込み(&amp;F):</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>絞り込み</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>絞り込みを消去</source>
        <translation>Clear the filter</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>一覧とグラフ</source>
        <translation>List and chart</translation>
    </message>
    <message>
        <source>CSV で保存(&amp;S)...</source>
        <translation>&amp;Save as CSV...</translation>
    </message>
    <message>
        <source>CSV で保存</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>CSV ファイル (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>「%1」に保存できません。%2</source>
        <translation>Cannot save %1. %2</translation>
    </message>
    <message>
        <source>%1 / %2 件</source>
        <translation>%1 / %2 rows</translation>
    </message>
    <message>
        <source>(読み込み中 あと %1 件)</source>
        <translation>(reading, %1 to go)</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>不明なエラーが発生しました。</source>
        <translation>An unknown error occurred.</translation>
    </message>
    <message>
        <source>設定ファイル「%1」に書き込めません。</source>
        <translation>The settings file “%1” cannot be written.</translation>
    </message>
    <message>
        <source>改行を含む値は書き込めません。</source>
        <translation>A value holding a line break cannot be written.</translation>
    </message>
    <message>
        <source>ファイルが見つかりません。</source>
        <translation>The file cannot be found.</translation>
    </message>
    <message>
        <source>パスが見つかりません。</source>
        <translation>The path cannot be found.</translation>
    </message>
    <message>
        <source>アクセスが拒否されました。</source>
        <translation>Access is denied.</translation>
    </message>
    <message>
        <source>ディスクの空き領域が不足しています。</source>
        <translation>There is not enough space on the disk.</translation>
    </message>
    <message>
        <source>ディスクの使用量の制限を超えています。</source>
        <translation>The disk quota is exceeded.</translation>
    </message>
    <message>
        <source>パラメーターが間違っています。</source>
        <translation>The parameter is incorrect.</translation>
    </message>
    <message>
        <source>別のディスクへは移動できません。</source>
        <translation>It cannot be moved to another disk.</translation>
    </message>
    <message>
        <source>シンボリック リンクの階層が深すぎます。</source>
        <translation>Too many levels of symbolic links.</translation>
    </message>
    <message>
        <source>ファイルへのリンクが多すぎます。</source>
        <translation>The file has too many links.</translation>
    </message>
    <message>
        <source>実行中のプログラムのファイルです。</source>
        <translation>It is the file of a running program.</translation>
    </message>
    <message>
        <source>書き込み禁止のディスクです。</source>
        <translation>The disk is write-protected.</translation>
    </message>
    <message>
        <source>同じ名前のフォルダーがあります。</source>
        <translation>A folder of the same name is there.</translation>
    </message>
    <message>
        <source>同じ名前のファイルがあります。</source>
        <translation>A file of the same name is there.</translation>
    </message>
    <message>
        <source>文字コードを変換できません。</source>
        <translation>The characters cannot be converted.</translation>
    </message>
    <message>
        <source>別のプログラムが使用中です。</source>
        <translation>Another program is using it.</translation>
    </message>
    <message>
        <source>このファイルシステムでは、上書きせずにファイルを置くことができません。</source>
        <translation>This file system cannot place a file without replacing one.</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます。</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>入出力エラー %1。</source>
        <translation>Input/output error %1.</translation>
    </message>
    <message>
        <source>コンピューター</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>隠しフォルダーを表示</source>
        <translation>Show Hidden Folders</translation>
    </message>
    <message>
        <source>場所を入力</source>
        <translation>Type a Location</translation>
    </message>
    <message>
        <source>フォルダーの参照</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>場所</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>フォルダ「%1」は存在しません。</source>
        <translation>The folder “%1” does not exist.</translation>
    </message>
    <message>
        <source>「%1」はフォルダではありません。</source>
        <translation>“%1” is not a folder.</translation>
    </message>
    <message>
        <source>「%1」はこのコンピューターのフォルダではありません。</source>
        <translation>“%1” is not a folder of this computer.</translation>
    </message>
    <message>
        <source>フォルダ「%1」を開けません。</source>
        <translation>The folder “%1” cannot be opened.</translation>
    </message>
    <message>
        <source>フォルダ「%1」からリプレイを移動できません。%2</source>
        <translation>Replays cannot be moved out of the folder “%1”. %2</translation>
    </message>
    <message>
        <source>フォルダ「%1」にリプレイを移動できません。%2</source>
        <translation>Replays cannot be moved into the folder “%1”. %2</translation>
    </message>
    <message>
        <source>フォルダ「%1」からリプレイをコピーできません。%2</source>
        <translation>Replays cannot be copied out of the folder “%1”. %2</translation>
    </message>
    <message>
        <source>フォルダ「%1」にリプレイをコピーできません。%2</source>
        <translation>Replays cannot be copied into the folder “%1”. %2</translation>
    </message>
</context>
</TS>
