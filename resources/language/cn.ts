<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AmendDialog</name>
    <message>
        <source>Amend a test</source>
        <translation>更正测试</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>字段</translation>
    </message>
    <message>
        <source>On record</source>
        <translation>记录中的值</translation>
    </message>
    <message>
        <source>Correct value</source>
        <translation>正确的值</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>理由</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Amend</source>
        <translation>更正</translation>
    </message>
    <message>
        <source>The value on record is kept in the audit trail with the reason; the server checks the password for this amendment, made under your login and the server&apos;s time.</source>
        <translation>记录中的原值连同理由保存在审计追踪中；服务器为本次更正校验密码，更正记录您的登录名和服务器时间。</translation>
    </message>
    <message>
        <source>The value on record is kept in the audit trail with the reason; on this bench&apos;s file the computer&apos;s login %1 amends, without a password.</source>
        <translation>记录中的原值连同理由保存在审计追踪中；在本工位的文件上由计算机登录名 %1 更正，无需密码。</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source>The new value is the one on record.</source>
        <translation>新值与记录中的值相同。</translation>
    </message>
    <message>
        <source>An amendment needs the reason.</source>
        <translation>更正需要填写理由。</translation>
    </message>
    <message>
        <source>Amending needs your login and password.</source>
        <translation>更正需要您的登录名和密码。</translation>
    </message>
</context>
<context>
    <name>CommandTexts</name>
    <message>
        <source>The tester was busy and did not take Start: no test runs. Press Start again.</source>
        <translation>试验机忙，未接受开始命令：没有进行试验。请再按开始。</translation>
    </message>
    <message>
        <source>The tester refused Start: no test runs.</source>
        <translation>试验机拒绝了开始命令：没有进行试验。</translation>
    </message>
    <message>
        <source>The tester did not answer Start: no test runs. Stop is being sent again in case the machine moved.</source>
        <translation>试验机未应答开始命令：没有进行试验。为防机器已动作，正在重发停止命令。</translation>
    </message>
    <message>
        <source>The tester did not answer Start: no test runs. Stop was sent in case the machine moved.</source>
        <translation>试验机未应答开始命令：没有进行试验。为防机器已动作，已发送停止命令。</translation>
    </message>
    <message>
        <source>The port is being reopened: no test was started.</source>
        <translation>正在重新打开串口：没有开始试验。</translation>
    </message>
    <message>
        <source>The tester is busy and did not take Stop: it is being sent again. Start waits until it has got through.</source>
        <translation>试验机忙，未接受停止命令：正在重发。停止命令送达前不能开始。</translation>
    </message>
    <message>
        <source>The tester did not get Stop; it is sent again as soon as the line is back.</source>
        <translation>试验机未收到停止命令；线路恢复后将立即重发。</translation>
    </message>
    <message>
        <source>The tester got Stop. Start tests the next spring.</source>
        <translation>试验机已收到停止命令。按开始测试下一个弹簧。</translation>
    </message>
    <message>
        <source>%1 closed, but the tester did not answer Stop: check that the machine has stopped.</source>
        <translation>%1 已关闭，但试验机未应答停止命令：请检查机器是否已停止。</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>type %1, not %2</source>
        <translation>型号 %1，而非 %2</translation>
    </message>
    <message>
        <source>%1 force decimals, not %2</source>
        <translation>力值 %1 位小数，而非 %2</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>Another machine answers (%1): recording stopped, port closed.</source>
        <translation>应答的是另一台机器（%1）：记录已停止，串口已关闭。</translation>
    </message>
    <message>
        <source>Another machine answers (%1): port closed.</source>
        <translation>应答的是另一台机器（%1）：串口已关闭。</translation>
    </message>
</context>
<context>
    <name>ControlChartPlot</name>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>MR</source>
        <translation>MR</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Subgroup (in test order)</source>
        <translation>子组（按测试顺序）</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%2 的 %1</translation>
    </message>
    <message>
        <source> (frozen)</source>
        <translation>（冻结）</translation>
    </message>
    <message>
        <source>CL %1</source>
        <translation>CL %1</translation>
    </message>
    <message>
        <source>UCL %1</source>
        <translation>UCL %1</translation>
    </message>
    <message>
        <source>LCL %1</source>
        <translation>LCL %1</translation>
    </message>
    <message>
        <source>X-bar</source>
        <translation>X-bar</translation>
    </message>
</context>
<context>
    <name>CurveFile</name>
    <message>
        <source>No file was chosen.</source>
        <translation>未选择文件。</translation>
    </message>
    <message>
        <source>It is a folder.</source>
        <translation>这是一个文件夹。</translation>
    </message>
    <message>
        <source>The disk took only part of the curves.</source>
        <translation>磁盘只写入了部分曲线。</translation>
    </message>
    <message>
        <source>It does not exist.</source>
        <translation>该文件不存在。</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>这不是普通文件。</translation>
    </message>
</context>
<context>
    <name>DatabaseConfig</name>
    <message>
        <source>The environment variable TORVELIN_DB cannot be read: it must be a file path or postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE[?sslmode=...&amp;sslrootcert=...]. No test is recorded until it is corrected.</source>
        <translation>无法读取环境变量 TORVELIN_DB：它必须是文件路径或 postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE[?sslmode=...&amp;sslrootcert=...]。改正之前不记录任何测试。</translation>
    </message>
</context>
<context>
    <name>DatabaseDialog</name>
    <message>
        <source>Records database</source>
        <translation>记录数据库</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>数据库</translation>
    </message>
    <message>
        <source>SQLite file on this computer</source>
        <translation>本机 SQLite 文件</translation>
    </message>
    <message>
        <source>PostgreSQL server for the lab</source>
        <translation>实验室 PostgreSQL 服务器</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主机</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Database name</source>
        <translation>数据库名</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Remember the password</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>Test connection</source>
        <translation>测试连接</translation>
    </message>
    <message>
        <source>The environment variable TORVELIN_DB chooses the database (%1); it wins over this dialog.</source>
        <translation>环境变量 TORVELIN_DB 指定了数据库（%1），优先于本对话框的设置。</translation>
    </message>
    <message>
        <source>SQLite databases (*.sqlite *.db)</source>
        <translation>SQLite 数据库 (*.sqlite *.db)</translation>
    </message>
    <message>
        <source>Connected to %1.</source>
        <translation>已连接到 %1。</translation>
    </message>
    <message>
        <source>No connection: %1</source>
        <translation>无法连接：%1</translation>
    </message>
    <message>
        <source>A PostgreSQL server needs a host and a database name.</source>
        <translation>PostgreSQL 服务器需要主机和数据库名。</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>加密</translation>
    </message>
    <message>
        <source>Root certificate</source>
        <translation>根证书</translation>
    </message>
    <message>
        <source>the CA that signed the server&apos;s certificate</source>
        <translation>签发服务器证书的 CA</translation>
    </message>
    <message>
        <source>never encrypted</source>
        <translation>从不加密</translation>
    </message>
    <message>
        <source>encrypted only if the server insists</source>
        <translation>仅在服务器要求时加密</translation>
    </message>
    <message>
        <source>encrypted if the server offers it</source>
        <translation>服务器支持时加密</translation>
    </message>
    <message>
        <source>always encrypted, the server not verified</source>
        <translation>始终加密，不验证服务器</translation>
    </message>
    <message>
        <source>encrypted, the server&apos;s certificate checked</source>
        <translation>加密，校验服务器证书</translation>
    </message>
    <message>
        <source>encrypted, the server&apos;s certificate and host name checked</source>
        <translation>加密，校验服务器证书和主机名</translation>
    </message>
    <message>
        <source>Certificates (*.crt *.pem);;All files (*)</source>
        <translation>证书 (*.crt *.pem);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Connected to %1, encrypted (%2, %3).</source>
        <translation>已连接到 %1，已加密（%2，%3）。</translation>
    </message>
    <message>
        <source>Connected to %1, not encrypted.</source>
        <translation>已连接到 %1，未加密。</translation>
    </message>
</context>
<context>
    <name>DfqExport</name>
    <message>
        <source>Tests %1 and %2 were judged with different distances, limits or nominal values at %3. Export the tests of one program at a time (choose their batch or days).</source>
        <translation>测试 %1 和 %2 在%3处使用了不同的距离、极限或名义值。请一次只导出同一程序的测试（选择其批次或日期）。</translation>
    </message>
    <message>
        <source>test point %1</source>
        <translation>段点 %1</translation>
    </message>
    <message>
        <source>the rate between test points %1 and %2</source>
        <translation>段点 %1 与 %2 之间的刚度</translation>
    </message>
</context>
<context>
    <name>DfqWriter</name>
    <message>
        <source>holds a line break or another control character</source>
        <translation>含有换行符或其他控制字符</translation>
    </message>
    <message>
        <source>cannot be written in %1</source>
        <translation>无法用 %1 编码写入</translation>
    </message>
    <message>
        <source>%1 (%2) &quot;%3&quot; %4</source>
        <translation>%1（%2）“%3”%4</translation>
    </message>
    <message>
        <source>part number</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>part name</source>
        <translation>零件名称</translation>
    </message>
    <message>
        <source>characteristic number</source>
        <translation>特性编号</translation>
    </message>
    <message>
        <source>characteristic name</source>
        <translation>特性名称</translation>
    </message>
    <message>
        <source>unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>date and time</source>
        <translation>日期和时间</translation>
    </message>
    <message>
        <source>batch</source>
        <translation>批次</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>station</source>
        <translation>工位</translation>
    </message>
    <message>
        <source>serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Test %1: %2 (%3) &quot;%4&quot; %5</source>
        <translation>测试 %1：%2（%3）“%4”%5</translation>
    </message>
</context>
<context>
    <name>EvalCommand</name>
    <message>
        <source>Judges saved curve files against a test program and prints one JSON line per file.
Exit status: 0 every file passes, 1 a file fails, 2 usage error or unreadable file.</source>
        <translation>按测试程序判定已保存的曲线文件，每个文件输出一行 JSON。
退出状态：0 全部合格，1 有文件不合格，2 用法错误或文件无法读取。</translation>
    </message>
    <message>
        <source>The test program (JSON).</source>
        <translation>测试程序（JSON）。</translation>
    </message>
    <message>
        <source>PROGRAM.json</source>
        <translation>PROGRAM.json</translation>
    </message>
    <message>
        <source>Curve files to judge.</source>
        <translation>要判定的曲线文件。</translation>
    </message>
    <message>
        <source>CURVE.txt [CURVE.txt …]</source>
        <translation>CURVE.txt [CURVE.txt …]</translation>
    </message>
    <message>
        <source>%1: a program (--program PROGRAM.json) and at least one curve file are needed.</source>
        <translation>%1：需要一个测试程序（--program PROGRAM.json）和至少一个曲线文件。</translation>
    </message>
</context>
<context>
    <name>HistogramPlot</name>
    <message>
        <source>Tests</source>
        <translation>测试数</translation>
    </message>
    <message>
        <source>LSL %1</source>
        <translation>下限 %1</translation>
    </message>
    <message>
        <source>USL %1</source>
        <translation>上限 %1</translation>
    </message>
    <message>
        <source>mean %1</source>
        <translation>均值 %1</translation>
    </message>
</context>
<context>
    <name>HistoryActions</name>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>not judged</source>
        <translation>未判定</translation>
    </message>
    <message>
        <source>Test No. %1, %2 %3, serial number %4: %5</source>
        <translation>测试 %1,%2 %3,序列号 %4:%5</translation>
    </message>
    <message>
        <source>The plot shows no test on record. Open one from Records → History to print its report.</source>
        <translation>图表中没有已记录的测试。请从 记录 → 历史记录 打开一个测试后再打印其报告。</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>无法启动打印机。</translation>
    </message>
    <message>
        <source>Report Header...</source>
        <translation>报告页眉...</translation>
    </message>
</context>
<context>
    <name>HistoryModel</name>
    <message>
        <source>running</source>
        <translation>进行中</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>中断</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Part number</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>批次</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>Max. force (N)</source>
        <translation>最大力值(N)</translation>
    </message>
    <message numerus="yes">
        <source>amended (%n)</source>
        <translation>
            <numerusform>已更正（%n 次）</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 by %2, %3</source>
        <translation>%2 %1，%3</translation>
    </message>
    <message>
        <source>%1 (+%2)</source>
        <translation>%1（另 %2 个）</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>签署</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>已中止</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1, %2–%3 mm</source>
        <translation>%1，%2–%3 mm</translation>
    </message>
    <message>
        <source>Line gap</source>
        <translation>通信中断</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Part number</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>批次</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>合格</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>不合格</translation>
    </message>
    <message>
        <source>Not judged</source>
        <translation>未判定</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Open in plot</source>
        <translation>在图表中打开</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>Test report…</source>
        <translation>测试报告…</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>统计</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>导出 CSV…</translation>
    </message>
    <message>
        <source>The records database cannot be opened.</source>
        <translation>无法打开记录数据库。</translation>
    </message>
    <message>
        <source>The tests cannot be read.</source>
        <translation>无法读取测试。</translation>
    </message>
    <message>
        <source>%1 tests: %2 pass, %3 fail</source>
        <translation>%1 个测试:%2 合格,%3 不合格</translation>
    </message>
    <message>
        <source>Test report</source>
        <translation>测试报告</translation>
    </message>
    <message>
        <source>The report could not be written to %1.</source>
        <translation>无法将报告写入 %1。</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>导出 CSV</translation>
    </message>
    <message>
        <source>The results could not be written to %1.</source>
        <translation>无法将结果写入 %1。</translation>
    </message>
    <message>
        <source>Sign…</source>
        <translation>签署…</translation>
    </message>
    <message>
        <source>Nothing was signed.</source>
        <translation>未签署任何测试。</translation>
    </message>
    <message>
        <source>Suspect after</source>
        <translation>可疑（失败的检定后）</translation>
    </message>
    <message>
        <source>Suspects PDF…</source>
        <translation>可疑测试 PDF…</translation>
    </message>
    <message>
        <source>no failed verification</source>
        <translation>无失败的检定</translation>
    </message>
    <message>
        <source>%1, failed %2 (verification %3)</source>
        <translation>%1，%2 检定失败（检定 %3）</translation>
    </message>
    <message>
        <source>Suspect tests</source>
        <translation>可疑测试</translation>
    </message>
    <message>
        <source>The filter&apos;s tests of one part number as a Q-DAS file (AQDEF) for the customer</source>
        <translation>将筛选出的一个零件号的测试导出为供客户使用的 Q-DAS 文件 (AQDEF)</translation>
    </message>
    <message>
        <source>Export Q-DAS (.dfq)</source>
        <translation>导出 Q-DAS (.dfq)</translation>
    </message>
    <message>
        <source>Windows-1252 (what Q-DAS readers expect)…</source>
        <translation>Windows-1252（Q-DAS 读取程序的默认编码）…</translation>
    </message>
    <message>
        <source>UTF-8 (for Chinese names)…</source>
        <translation>UTF-8（含中文名称时）…</translation>
    </message>
    <message>
        <source>A Q-DAS file holds the tests of one part number: choose it in the filter.</source>
        <translation>一个 Q-DAS 文件只包含一个零件号的测试：请在筛选条件中选择零件号。</translation>
    </message>
    <message>
        <source>Export Q-DAS</source>
        <translation>导出 Q-DAS</translation>
    </message>
    <message>
        <source>Nothing was written to %1.</source>
        <translation>未向 %1 写入任何内容。</translation>
    </message>
    <message>
        <source>Test %1 holds more curve points than a test can have; only the first %2 are shown.</source>
        <translation>测试 %1 的曲线数据点多于一个测试可能有的数量；仅显示前 %2 个。</translation>
    </message>
    <message numerus="yes">
        <source>%1; %n aborted</source>
        <translation>
            <numerusform>%1;%n 个已中止</numerusform>
        </translation>
    </message>
    <message>
        <source>Amend…</source>
        <translation>更正…</translation>
    </message>
    <message>
        <source>Test %1 cannot be read.</source>
        <translation>无法读取测试 %1。</translation>
    </message>
    <message>
        <source>Nothing was amended.</source>
        <translation>未更正任何内容。</translation>
    </message>
</context>
<context>
    <name>IdentityBar</name>
    <message>
        <source>Test identity</source>
        <translation>测试标识</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Part number</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>批次</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Count up</source>
        <translation>自动递增</translation>
    </message>
    <message>
        <source>After each Start the serial number counts up by one; a test stopped before the machine returned gives its number back.</source>
        <translation>每次开始后序列号加一；机器返回前停止的测试退回其序列号。</translation>
    </message>
</context>
<context>
    <name>Keyring</name>
    <message>
        <source>The keyring did not answer.</source>
        <translation>密钥环没有响应。</translation>
    </message>
    <message>
        <source>This computer has no keyring to keep passwords in: no keyring service (on Linux a Secret Service such as GNOME Keyring or KeePassXC) answers.</source>
        <translation>本计算机没有可保存密码的密钥环：没有密钥环服务（在 Linux 上为 GNOME Keyring 或 KeePassXC 等 Secret Service）响应。</translation>
    </message>
</context>
<context>
    <name>LibraryActions</name>
    <message>
        <source>Library...</source>
        <translation>程序库...</translation>
    </message>
    <message>
        <source>Program library</source>
        <translation>程序库</translation>
    </message>
    <message>
        <source>The program library cannot be read: %1</source>
        <translation>无法读取程序库：%1</translation>
    </message>
    <message>
        <source>The library&apos;s %1 cannot be used: %2</source>
        <translation>程序库中的%1无法使用：%2</translation>
    </message>
    <message>
        <source>Part %1 is judged by %2.</source>
        <translation>零件 %1 由%2判定。</translation>
    </message>
</context>
<context>
    <name>LibraryEntryDialog</name>
    <message>
        <source>Program in the Library</source>
        <translation>程序库中的程序</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Part numbers</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>One part number a line (or separated by commas). A program needs at least one to be approved.</source>
        <translation>每行一个零件号（或以逗号分隔）。程序至少需要一个零件号才能批准。</translation>
    </message>
</context>
<context>
    <name>LibraryRules</name>
    <message>
        <source>draft</source>
        <translation>草稿</translation>
    </message>
    <message>
        <source>approved</source>
        <translation>已批准</translation>
    </message>
    <message>
        <source>retired</source>
        <translation>已停用</translation>
    </message>
    <message>
        <source>program %1 version %2</source>
        <translation>程序 %1 第 %2 版</translation>
    </message>
    <message>
        <source>program %1 &quot;%2&quot; version %3</source>
        <translation>程序 %1 “%2” 第 %3 版</translation>
    </message>
    <message>
        <source>Program %1 already has a draft, %2: approve or retire it first.</source>
        <translation>程序 %1 已有草稿（%2）：请先批准或停用它。</translation>
    </message>
    <message>
        <source>The library has no program version %1.</source>
        <translation>程序库中没有程序版本 %1。</translation>
    </message>
    <message>
        <source>The versions of a program share its number %1: a program with another number is a new program.</source>
        <translation>一个程序的各版本共用编号 %1：编号不同的程序是新程序。</translation>
    </message>
    <message>
        <source>Only a draft can be approved; %1 is %2.</source>
        <translation>只有草稿可以批准；%1 的状态是%2。</translation>
    </message>
    <message>
        <source>%1 names no part number to be approved for.</source>
        <translation>%1 没有指定要批准用于的零件号。</translation>
    </message>
    <message>
        <source>Part %1 already has an approved program, %2: retire it first.</source>
        <translation>零件 %1 已有批准的程序（%2）：请先停用它。</translation>
    </message>
    <message>
        <source>%1 is already retired.</source>
        <translation>%1 已停用。</translation>
    </message>
    <message>
        <source>Part %1 has no approved program in the library.</source>
        <translation>程序库中没有零件 %1 的批准程序。</translation>
    </message>
    <message>
        <source>Part %1 has more than one approved program (%2 and %3): retire one.</source>
        <translation>零件 %1 有不止一个批准的程序（%2 和 %3）：请停用其中一个。</translation>
    </message>
    <message>
        <source>Part %1 needs %2.</source>
        <translation>零件 %1 需要%2。</translation>
    </message>
</context>
<context>
    <name>LinkMonitor</name>
    <message>
        <source>Link statistics</source>
        <translation>链路统计</translation>
    </message>
</context>
<context>
    <name>LinkStatisticsDialog</name>
    <message>
        <source>Link statistics</source>
        <translation>链路统计</translation>
    </message>
    <message>
        <source>State:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>Last interruption:</source>
        <translation>上次中断:</translation>
    </message>
    <message>
        <source>Good answers:</source>
        <translation>正常应答:</translation>
    </message>
    <message>
        <source>Rejected answers:</source>
        <translation>被拒应答:</translation>
    </message>
    <message>
        <source>Timeouts:</source>
        <translation>超时:</translation>
    </message>
    <message>
        <source>CRC errors:</source>
        <translation>CRC错误:</translation>
    </message>
    <message>
        <source>Framing errors:</source>
        <translation>帧错误:</translation>
    </message>
    <message>
        <source>Port failures:</source>
        <translation>端口故障:</translation>
    </message>
    <message>
        <source>Port reopened:</source>
        <translation>端口重新打开:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Records database:</source>
        <translation>记录数据库：</translation>
    </message>
</context>
<context>
    <name>LinkTexts</name>
    <message>
        <source>the port %1 does not exist</source>
        <translation>端口 %1 不存在</translation>
    </message>
    <message>
        <source>no permission to open %1</source>
        <translation>无权打开 %1</translation>
    </message>
    <message>
        <source>no permission to open %1: the user must be in the group %2 that owns it (sudo usermod -a -G %2 %3, then log in again)</source>
        <translation>无权打开 %1: 用户必须属于拥有该设备的用户组 %2 (sudo usermod -a -G %2 %3, 然后重新登录)</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 正被其他程序占用</translation>
    </message>
    <message>
        <source>%1 baud is not supported on this system</source>
        <translation>本系统不支持 %1 波特率</translation>
    </message>
    <message>
        <source>these line settings are not supported by %1</source>
        <translation>%1 不支持这些串口参数</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>No answer from the tester</source>
        <translation>试验机无应答</translation>
    </message>
    <message>
        <source>The port failed; no answer since %1. It is reopened every second.</source>
        <translation>端口故障; 自 %1 起无应答。每秒重新打开一次。</translation>
    </message>
    <message>
        <source>No answer from the tester since %1</source>
        <translation>自 %1 起试验机无应答</translation>
    </message>
    <message>
        <source>The tester answers</source>
        <translation>试验机应答正常</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1; the curve was interrupted for %2 s</source>
        <translation>%1; 曲线中断了 %2 秒</translation>
    </message>
    <message>
        <source>Good answers: %1</source>
        <translation>正常应答: %1</translation>
    </message>
    <message>
        <source>Rejected answers: %1</source>
        <translation>被拒应答: %1</translation>
    </message>
    <message>
        <source>Timeouts: %1</source>
        <translation>超时: %1</translation>
    </message>
    <message>
        <source>CRC errors: %1</source>
        <translation>CRC错误: %1</translation>
    </message>
    <message>
        <source>Framing errors: %1</source>
        <translation>帧错误: %1</translation>
    </message>
    <message>
        <source>Port failures: %1</source>
        <translation>端口故障: %1</translation>
    </message>
    <message>
        <source>Port reopened: %1</source>
        <translation>端口重新打开: %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 close</source>
        <translation>%1 断开</translation>
    </message>
    <message>
        <source>%1,%2,%3,%4,%5,success</source>
        <translation>%1,%2,%3,%4,%5,连接成功</translation>
    </message>
    <message>
        <source>Torvelin Ver %1</source>
        <translation>Torvelin版本 %1</translation>
    </message>
    <message>
        <source>Torvelin</source>
        <translation>Torvelin</translation>
    </message>
    <message>
        <source>Axis Set</source>
        <translation>坐标设置</translation>
    </message>
    <message>
        <source>COM open failed</source>
        <translation>串口打开失败</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>位移</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>力值</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>进程</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Please close the serial port!</source>
        <translation>请关闭串口!</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>返程</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>The graph has no data!</source>
        <translation>图表中没有数据!</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Type-%1</source>
        <translation>型号-%1</translation>
    </message>
    <message>
        <source>Waring</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>about</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>machine parameter</source>
        <translation>机器参数</translation>
    </message>
    <message>
        <source>The curves could not be saved to %1: %2</source>
        <translation>曲线无法保存到 %1: %2</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 N</source>
        <translation>%1 N</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>Data Forward:</source>
        <translation>Data Forward:</translation>
    </message>
    <message>
        <source>Data Return:</source>
        <translation>Data Return:</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
是否替换?</translation>
    </message>
    <message>
        <source>The curves were saved to %1</source>
        <translation>曲线已保存到 %1</translation>
    </message>
    <message>
        <source>The plot was exported to %1</source>
        <translation>图表已导出到 %1</translation>
    </message>
    <message>
        <source>Distance (mm)</source>
        <translation>位移 (mm)</translation>
    </message>
    <message>
        <source>Force (N)</source>
        <translation>力值 (N)</translation>
    </message>
    <message>
        <source>The test has ended. Start tests the next spring.</source>
        <translation>测试已结束。按开始测试下一个弹簧。</translation>
    </message>
    <message>
        <source>Start the test (%1)</source>
        <translation>开始测试（%1）</translation>
    </message>
    <message>
        <source>Stop the test (%1)</source>
        <translation>停止测试（%1）</translation>
    </message>
    <message>
        <source>A test is running: its curves stay in view until it ends.</source>
        <translation>测试正在进行：其曲线保留显示，直到测试结束。</translation>
    </message>
</context>
<context>
    <name>OverlayWindow</name>
    <message>
        <source>Overlay of %1 tests</source>
        <translation>%1 个测试的叠加</translation>
    </message>
    <message>
        <source>No. %1</source>
        <translation>编号 %1</translation>
    </message>
    <message>
        <source>No. %1 · S/N %2</source>
        <translation>编号 %1 · 序列号 %2</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Records database password</source>
        <translation>记录数据库密码</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Remember the password</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>The records database %1 asks for the password of %2. Tests are recorded there once the server takes it.</source>
        <translation>记录数据库 %1 要求输入 %2 的密码。服务器接受密码后，测试将记录到该数据库。</translation>
    </message>
    <message>
        <source>The server refused the password: %1</source>
        <translation>服务器拒绝了该密码：%1</translation>
    </message>
</context>
<context>
    <name>PlotExport</name>
    <message>
        <source>%1 was not written: pictures can be exported as JPEG (.jpg), BMP (.bmp) or PDF (.pdf) only.</source>
        <translation>%1 未写入: 图片只能导出为 JPEG (.jpg)、BMP (.bmp) 或 PDF (.pdf)。</translation>
    </message>
    <message>
        <source>The picture could not be written to %1.</source>
        <translation>图片无法写入 %1。</translation>
    </message>
</context>
<context>
    <name>ProcessAlarmText</name>
    <message>
        <source>test point %1 breaks rule %2 (subgroup %3)</source>
        <translation>测试点 %1 违反规则 %2（子组 %3）</translation>
    </message>
    <message>
        <source>Process alarm, part %1: %2. Stop and look at the process before testing on.</source>
        <translation>过程报警，零件 %1：%2。请先停机检查过程，再继续测试。</translation>
    </message>
</context>
<context>
    <name>ProgramChoice</name>
    <message>
        <source>Program</source>
        <translation>测试程序</translation>
    </message>
    <message>
        <source>Machine Program...</source>
        <translation>机器中的程序...</translation>
    </message>
    <message>
        <source>Program File...</source>
        <translation>程序文件...</translation>
    </message>
    <message>
        <source>New Program File...</source>
        <translation>新建程序文件...</translation>
    </message>
    <message>
        <source>Edit Program File...</source>
        <translation>编辑程序文件...</translation>
    </message>
    <message>
        <source>No Program</source>
        <translation>不使用程序</translation>
    </message>
    <message>
        <source>machine program %1</source>
        <translation>机器程序 %1</translation>
    </message>
    <message>
        <source>The machine did not send program %1. Connect to the machine and choose it again.</source>
        <translation>机器没有发送程序 %1。请连接机器后重新选择。</translation>
    </message>
    <message>
        <source>Machine Program</source>
        <translation>机器中的程序</translation>
    </message>
    <message>
        <source>Number of the program stored in the machine:</source>
        <translation>机器中存储的程序编号：</translation>
    </message>
    <message>
        <source>Program File</source>
        <translation>程序文件</translation>
    </message>
    <message>
        <source>The program file %1 cannot be used: %2</source>
        <translation>程序文件 %1 无法使用：%2</translation>
    </message>
    <message>
        <source>%1 (number %2)</source>
        <translation>%1（编号 %2）</translation>
    </message>
    <message>
        <source>Edit Program File</source>
        <translation>编辑程序文件</translation>
    </message>
    <message>
        <source>The program file %1 cannot be read: %2</source>
        <translation>程序文件 %1 无法读取：%2</translation>
    </message>
    <message>
        <source>Save Program File</source>
        <translation>保存程序文件</translation>
    </message>
    <message>
        <source>The program file %1 could not be saved: %2</source>
        <translation>程序文件 %1 无法保存：%2</translation>
    </message>
</context>
<context>
    <name>ProgramDialog</name>
    <message>
        <source>Test Program</source>
        <translation>测试程序</translation>
    </message>
    <message>
        <source>Program number</source>
        <translation>程序编号</translation>
    </message>
    <message>
        <source>Speed (mm/min)</source>
        <translation>速度（mm/min）</translation>
    </message>
    <message>
        <source>Test points (distance 0 and force 0: unused; limits used when upper &gt; lower, otherwise the tolerance)</source>
        <translation>段点（位移为 0 且力值为 0：不使用；上限值大于下限值时用上下限，否则用误差）</translation>
    </message>
    <message>
        <source>Distance (mm)</source>
        <translation>位移(mm)</translation>
    </message>
    <message>
        <source>Force (N)</source>
        <translation>力值(N)</translation>
    </message>
    <message>
        <source>Lower (N)</source>
        <translation>下限值(N)</translation>
    </message>
    <message>
        <source>Upper (N)</source>
        <translation>上限值(N)</translation>
    </message>
    <message>
        <source>Tol (%)</source>
        <translation>误差(%)</translation>
    </message>
    <message>
        <source>Spring</source>
        <translation>弹簧</translation>
    </message>
    <message>
        <source>Free length (mm)</source>
        <translation>自由长度(mm)</translation>
    </message>
    <message>
        <source>Mean diameter (mm)</source>
        <translation>弹簧中径(mm)</translation>
    </message>
    <message>
        <source>Wire diameter (mm)</source>
        <translation>弹簧线径(mm)</translation>
    </message>
    <message>
        <source>Effective coils</source>
        <translation>有效圈数</translation>
    </message>
    <message>
        <source>Spring rate (N/mm)</source>
        <translation>弹簧刚度(N/mm)</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>测试程序</translation>
    </message>
    <message>
        <source>Test point %1: &quot;%2&quot; is not a number.</source>
        <translation>段点 %1：“%2”不是数字。</translation>
    </message>
</context>
<context>
    <name>ProgramFile</name>
    <message>
        <source>&quot;%1&quot; in %2 is not a number of the right kind.</source>
        <translation>%2 中的“%1”不是正确类型的数字。</translation>
    </message>
    <message>
        <source>It is no JSON: %1 at byte %2.</source>
        <translation>不是 JSON：%1（第 %2 字节）。</translation>
    </message>
    <message>
        <source>It holds no JSON object.</source>
        <translation>其中没有 JSON 对象。</translation>
    </message>
    <message>
        <source>the program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>&quot;points&quot; is not a list.</source>
        <translation>“points”不是列表。</translation>
    </message>
    <message>
        <source>A program holds at most %1 test points.</source>
        <translation>一个程序最多有 %1 个段点。</translation>
    </message>
    <message>
        <source>test point %1</source>
        <translation>段点 %1</translation>
    </message>
    <message>
        <source>%1 is not an object.</source>
        <translation>%1 不是对象。</translation>
    </message>
    <message>
        <source>&quot;spring&quot; is not an object.</source>
        <translation>“spring”不是对象。</translation>
    </message>
    <message>
        <source>the spring data</source>
        <translation>弹簧数据</translation>
    </message>
    <message>
        <source>It is no regular file.</source>
        <translation>这不是普通文件。</translation>
    </message>
    <message>
        <source>It is too large for a test program.</source>
        <translation>文件太大，不是测试程序。</translation>
    </message>
</context>
<context>
    <name>ProgramLibraryDialog</name>
    <message>
        <source>Program Library</source>
        <translation>程序库</translation>
    </message>
    <message>
        <source>The approved version of a program judges every spring of its part numbers. Editing an approved program makes a new draft; approving a draft retires the version before it. Nothing is deleted.</source>
        <translation>程序的已批准版本判定其零件号的每一个弹簧。编辑已批准的程序会生成新的草稿；批准草稿会停用之前的版本。任何内容都不会被删除。</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>新建...</translation>
    </message>
    <message>
        <source>Import File...</source>
        <translation>导入文件...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>编辑...</translation>
    </message>
    <message>
        <source>Approve</source>
        <translation>批准</translation>
    </message>
    <message>
        <source>Retire</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Part numbers</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Approved</source>
        <translation>批准</translation>
    </message>
    <message>
        <source>Retired</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>The program library cannot be read: %1</source>
        <translation>无法读取程序库：%1</translation>
    </message>
    <message>
        <source>The library holds no program yet. Program files and machine programs judge the tests until a program is approved for a part.</source>
        <translation>程序库中还没有程序。在某个零件有已批准的程序之前，由程序文件和机器程序判定测试。</translation>
    </message>
    <message>
        <source>Program %1, a new draft</source>
        <translation>程序 %1，新草稿</translation>
    </message>
    <message>
        <source>Import Program File</source>
        <translation>导入程序文件</translation>
    </message>
    <message>
        <source>The program file %1 cannot be read: %2</source>
        <translation>无法读取程序文件 %1：%2</translation>
    </message>
    <message>
        <source>Program %1 from %2, a new draft</source>
        <translation>来自 %2 的程序 %1，新草稿</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取%1：%2</translation>
    </message>
    <message>
        <source>%1, a draft changed in place</source>
        <translation>%1，草稿原地修改</translation>
    </message>
    <message>
        <source>%1 stays as it is; the change becomes a new draft</source>
        <translation>%1 保持不变；修改成为新的草稿</translation>
    </message>
    <message>
        <source>Approve %1 for %2? It judges those parts from the next Start on; the version approved before it is retired.</source>
        <translation>批准%1用于 %2？从下一次开始起由它判定这些零件；之前批准的版本将被停用。</translation>
    </message>
    <message>
        <source>Retire %1? It judges no part any more; it stays in the library.</source>
        <translation>停用%1？它将不再判定任何零件；但仍保留在程序库中。</translation>
    </message>
    <message>
        <source>Edit Program in the Library</source>
        <translation>编辑程序库中的程序</translation>
    </message>
</context>
<context>
    <name>ProgramLibraryStore</name>
    <message>
        <source>Program version %1 has an unknown state.</source>
        <translation>程序版本 %1 的状态未知。</translation>
    </message>
    <message>
        <source>The draft was approved or retired meanwhile.</source>
        <translation>该草稿已在此期间被批准或停用。</translation>
    </message>
</context>
<context>
    <name>RecordsAdministration</name>
    <message>
        <source>The group roles cannot be created (it takes a login with the CREATEROLE right): %1</source>
        <translation>无法创建组角色（需要具有 CREATEROLE 权限的登录）：%1</translation>
    </message>
</context>
<context>
    <name>RecordsDatabase</name>
    <message>
        <source>The database file cannot use a write-ahead log.</source>
        <translation>数据库文件无法使用预写日志（WAL）。</translation>
    </message>
    <message>
        <source>The database holds records of a newer Torvelin (schema %1; this program knows up to %2). Nothing is written to it.</source>
        <translation>数据库中的记录来自更新版本的 Torvelin（结构版本 %1，本程序最高支持 %2）。不会向其写入任何内容。</translation>
    </message>
    <message>
        <source>The Qt SQL driver %1 is not installed.</source>
        <translation>未安装 Qt SQL 驱动 %1。</translation>
    </message>
    <message>
        <source>The database has no Torvelin records schema (or the login&apos;s search_path does not name its schema): ask the administrator to run torvelin-records init.</source>
        <translation>数据库中没有 Torvelin 记录模式（或该登录的 search_path 未包含其模式）：请管理员运行 torvelin-records init。</translation>
    </message>
    <message>
        <source>The database&apos;s records schema is version %1, this program needs %2: ask the administrator to run torvelin-records init.</source>
        <translation>数据库的记录模式为版本 %1，本程序需要版本 %2：请管理员运行 torvelin-records init。</translation>
    </message>
    <message>
        <source>The root certificate&apos;s path %1 holds a &apos;;&apos;, which the connection cannot pass on.</source>
        <translation>根证书路径 %1 含有“;”，连接无法传递该路径。</translation>
    </message>
</context>
<context>
    <name>RecordsReview</name>
    <message>
        <source>Signing needs the signer&apos;s login and password.</source>
        <translation>签名需要签名人的登录名和密码。</translation>
    </message>
    <message>
        <source>The server let %1 in without checking the password (its pg_hba.conf trusts this connection); signing needs password authentication.</source>
        <translation>服务器未检查密码即允许 %1 登录（其 pg_hba.conf 信任此连接）；签名需要密码认证。</translation>
    </message>
    <message>
        <source>Nothing to sign.</source>
        <translation>没有可签名的内容。</translation>
    </message>
    <message>
        <source>An amendment needs a field and a reason.</source>
        <translation>更正需要字段和理由。</translation>
    </message>
    <message>
        <source>There is no test %1.</source>
        <translation>不存在测试 %1。</translation>
    </message>
    <message>
        <source>Reviewed</source>
        <translation>已审核</translation>
    </message>
    <message>
        <source>Approved</source>
        <translation>已批准</translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation>已拒绝</translation>
    </message>
    <message>
        <source>Part number</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>批次</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
</context>
<context>
    <name>RecordsTool</name>
    <message>
        <source>Writes the tests of a filter as CSV or Q-DAS (.dfq).</source>
        <translation>将筛选出的测试写为 CSV 或 Q-DAS (.dfq) 文件。</translation>
    </message>
    <message>
        <source>Usage: %1 VERB [OPTIONS]
The test records from the command line. %1 VERB --help describes a verb.

Verbs:
</source>
        <translation>用法：%1 动作 [选项]
在命令行中使用测试记录。%1 动作 --help 说明该动作。

动作：
</translation>
    </message>
    <message>
        <source>
Exit status: 0 done, 1 refused or failed (the reason on standard error), 2 usage error.
</source>
        <translation>
退出状态：0 完成，1 被拒绝或失败（原因见标准错误输出），2 用法错误。
</translation>
    </message>
    <message>
        <source>%1: no verb &quot;%2&quot;.</source>
        <translation>%1：没有动作“%2”。</translation>
    </message>
    <message>
        <source>Writes the tests of a filter as the History window&apos;s CSV or as one Q-DAS file (.dfq) of the part number.</source>
        <translation>将筛选出的测试写为历史窗口的 CSV，或写为该零件号的一个 Q-DAS 文件 (.dfq)。</translation>
    </message>
    <message>
        <source>csv or dfq.</source>
        <translation>csv 或 dfq。</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Of the Q-DAS file: windows-1252 (the default) or utf-8.</source>
        <translation>Q-DAS 文件的编码：windows-1252（默认）或 utf-8。</translation>
    </message>
    <message>
        <source>ENCODING</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>The file to write.</source>
        <translation>要写入的文件。</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>%1: --format is csv or dfq, --encoding windows-1252 or utf-8.</source>
        <translation>%1：--format 为 csv 或 dfq，--encoding 为 windows-1252 或 utf-8。</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>The program library: add, approve, retire, list.</source>
        <translation>程序库：添加、批准、停用、列出。</translation>
    </message>
    <message>
        <source>The machines&apos; verifications: add, list, settings.</source>
        <translation>机器检定：添加、列出、设置。</translation>
    </message>
    <message>
        <source>The tests a failed verification puts in doubt.</source>
        <translation>失败的检定使之可疑的测试。</translation>
    </message>
    <message>
        <source>Adds a program file to the library as a draft: the next version of its number. Prints the new id.</source>
        <translation>将程序文件作为草稿加入程序库：其编号的下一个版本。输出新的 id。</translation>
    </message>
    <message>
        <source>The program file (JSON).</source>
        <translation>程序文件（JSON）。</translation>
    </message>
    <message>
        <source>A part number it applies to; repeat for more.</source>
        <translation>适用的零件号；可重复给出多个。</translation>
    </message>
    <message>
        <source>PART</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>Its name (default: the file&apos;s name).</source>
        <translation>其名称（默认：文件名）。</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Approves a draft for its part numbers; the version approved before it is retired.</source>
        <translation>为其零件号批准草稿；此前批准的版本随之停用。</translation>
    </message>
    <message>
        <source>Retires a draft or an approved version.</source>
        <translation>停用草稿或已批准的版本。</translation>
    </message>
    <message>
        <source>The version&apos;s id.</source>
        <translation>版本的 id。</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>--id takes a version&apos;s id.</source>
        <translation>--id 需要一个版本的 id。</translation>
    </message>
    <message>
        <source>Lists the library&apos;s versions, of one part number or all.</source>
        <translation>列出程序库的版本：某一零件号的或全部。</translation>
    </message>
    <message>
        <source>Only the versions for this part number.</source>
        <translation>仅列出此零件号的版本。</translation>
    </message>
    <message>
        <source>One JSON object per version (id, number, name, version, state, parts, approved_by, approved_at).</source>
        <translation>每个版本一个 JSON 对象（id、number、name、version、state、parts、approved_by、approved_at）。</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a JSON object: %2</source>
        <translation>%1 不是 JSON 对象：%2</translation>
    </message>
    <message>
        <source>Records a verification made elsewhere, such as a calibration service&apos;s certificate. Prints the new id.</source>
        <translation>记录在别处完成的检定，例如校准机构的证书。输出新的 id。</translation>
    </message>
    <message>
        <source>The station (its id or host name).</source>
        <translation>工位（其 id 或主机名）。</translation>
    </message>
    <message>
        <source>STATION</source>
        <translation>工位</translation>
    </message>
    <message>
        <source>When it was verified (ISO 8601, local time unless it names an offset).</source>
        <translation>检定时间（ISO 8601，未给出时区偏移时为本地时间）。</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>The verdict as found: pass or fail.</source>
        <translation>原始状态的判定：pass 或 fail。</translation>
    </message>
    <message>
        <source>RESULT</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>The verdict as left after an adjustment: pass or fail.</source>
        <translation>调整后状态的判定：pass 或 fail。</translation>
    </message>
    <message>
        <source>The next due date (default: the lab&apos;s interval after it).</source>
        <translation>下次到期日（默认：检定后加上实验室的周期）。</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>The points, reference instrument and permitted error (JSON, docs/records.md).</source>
        <translation>检定点、标准器和允许误差（JSON，见 docs/records.md）。</translation>
    </message>
    <message>
        <source>Who verified it.</source>
        <translation>检定人。</translation>
    </message>
    <message>
        <source>The certificate&apos;s number.</source>
        <translation>证书编号。</translation>
    </message>
    <message>
        <source>NUMBER</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>--as-left is pass or fail.</source>
        <translation>--as-left 为 pass 或 fail。</translation>
    </message>
    <message>
        <source>--at takes a time as 2026-12-08T10:30 or a day.</source>
        <translation>--at 需要形如 2026-12-08T10:30 的时间或一个日期。</translation>
    </message>
    <message>
        <source>--result is pass or fail.</source>
        <translation>--result 为 pass 或 fail。</translation>
    </message>
    <message>
        <source>--next-due takes a date as yyyy-MM-dd.</source>
        <translation>--next-due 需要形如 yyyy-MM-dd 的日期。</translation>
    </message>
    <message>
        <source>Lists a station&apos;s verifications, oldest first.</source>
        <translation>列出某工位的检定，最早的在前。</translation>
    </message>
    <message>
        <source>One JSON object per verification, with its points.</source>
        <translation>每次检定一个 JSON 对象，含其检定点。</translation>
    </message>
    <message>
        <source>Shows the lab&apos;s verification settings, and changes those given.</source>
        <translation>显示实验室的检定设置，并修改所给出的设置。</translation>
    </message>
    <message>
        <source>± % of reading a point may be off.</source>
        <translation>检定点允许的偏差（读数的 ± %）。</translation>
    </message>
    <message>
        <source>PERCENT</source>
        <translation>百分比</translation>
    </message>
    <message>
        <source>Months until the next verification is due.</source>
        <translation>距下次检定到期的月数。</translation>
    </message>
    <message>
        <source>MONTHS</source>
        <translation>月数</translation>
    </message>
    <message>
        <source>What Start does on an overdue or failed machine: warn or block.</source>
        <translation>机器检定过期或失败时开始测试的处理：warn（警告）或 block（阻止）。</translation>
    </message>
    <message>
        <source>POLICY</source>
        <translation>策略</translation>
    </message>
    <message>
        <source>--permitted-error and --interval-months take numbers, --policy warn or block.</source>
        <translation>--permitted-error 和 --interval-months 需要数字，--policy 为 warn 或 block。</translation>
    </message>
    <message>
        <source>Lists the tests a verification that failed as found puts in doubt: every test of the station since its last passing verification.</source>
        <translation>列出原始状态检定失败使之可疑的测试：该工位自上次合格检定以来的所有测试。</translation>
    </message>
    <message>
        <source>The station: its id or the host name recorded with the tests.</source>
        <translation>工位：其 id 或测试记录中的主机名。</translation>
    </message>
    <message>
        <source>The failed verification (default: the station&apos;s latest that failed as found).</source>
        <translation>失败的检定（默认：该工位最近一次原始状态失败的检定）。</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>One JSON object per test (id, started_at, part_number, batch, serial_number).</source>
        <translation>每个测试一个 JSON 对象（id、started_at、part_number、batch、serial_number）。</translation>
    </message>
    <message>
        <source>Verification %1 of this station did not fail as found.</source>
        <translation>该工位的检定 %1 在原始状态下并未失败。</translation>
    </message>
    <message>
        <source>Creates or upgrades the schema, the roles, their rights and the audit trail (the lab&apos;s administrator, once).</source>
        <translation>创建或升级数据库结构、角色及其权限和审计追踪（由实验室管理员执行一次）。</translation>
    </message>
    <message>
        <source>Creates the records schema or upgrades it to this version of Torvelin, and on PostgreSQL the group roles torvelin_operator, torvelin_reviewer and torvelin_engineer with their rights and the audit trail. Run it as the login that owns the database; running it again changes nothing.</source>
        <translation>创建记录数据库结构或将其升级到本版本 Torvelin；在 PostgreSQL 上还创建组角色 torvelin_operator、torvelin_reviewer 和 torvelin_engineer 及其权限和审计追踪。请以拥有该数据库的登录运行；重复运行不会改变任何内容。</translation>
    </message>
    <message>
        <source>%1: schema version %2, already current.</source>
        <translation>%1：数据库结构版本 %2，已是最新。</translation>
    </message>
    <message>
        <source>%1: schema version %2 (was %3).</source>
        <translation>%1：数据库结构版本 %2（原为 %3）。</translation>
    </message>
    <message>
        <source>Group roles created: %1.</source>
        <translation>已创建组角色：%1。</translation>
    </message>
    <message>
        <source>A test point&apos;s capability and control chart over a filter.</source>
        <translation>筛选范围内一个测试点的过程能力与控制图。</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Part %1, test point %2, subgroups of %3</source>
        <translation>零件 %1，测试点 %2，子组大小 %3</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>mean (N)</source>
        <translation>平均值 (N)</translation>
    </message>
    <message>
        <source>overall s (N)</source>
        <translation>总体 s (N)</translation>
    </message>
    <message>
        <source>min (N)</source>
        <translation>最小值 (N)</translation>
    </message>
    <message>
        <source>max (N)</source>
        <translation>最大值 (N)</translation>
    </message>
    <message>
        <source>lower, upper (N)</source>
        <translation>下限, 上限 (N)</translation>
    </message>
    <message>
        <source>differ</source>
        <translation>不一致</translation>
    </message>
    <message>
        <source>Pp, Ppk (overall s)</source>
        <translation>Pp, Ppk（总体 s）</translation>
    </message>
    <message>
        <source>σ within (N)</source>
        <translation>组内 σ (N)</translation>
    </message>
    <message>
        <source>Cp, Cpk (σ within)</source>
        <translation>Cp, Cpk（组内 σ）</translation>
    </message>
    <message>
        <source>centre %1, UCL %2, LCL %3</source>
        <translation>中心线 %1，UCL %2，LCL %3</translation>
    </message>
    <message>
        <source>I chart</source>
        <translation>单值图</translation>
    </message>
    <message>
        <source>X-bar chart</source>
        <translation>均值图</translation>
    </message>
    <message>
        <source>MR chart</source>
        <translation>移动极差图</translation>
    </message>
    <message>
        <source>s chart</source>
        <translation>标准差图</translation>
    </message>
    <message>
        <source>limits</source>
        <translation>控制限</translation>
    </message>
    <message>
        <source>frozen for the part</source>
        <translation>该零件的冻结控制限</translation>
    </message>
    <message>
        <source>from the data shown</source>
        <translation>来自所示数据</translation>
    </message>
    <message>
        <source>subgroups</source>
        <translation>子组数</translation>
    </message>
    <message>
        <source>violations</source>
        <translation>违规</translation>
    </message>
    <message>
        <source>violation</source>
        <translation>违规</translation>
    </message>
    <message>
        <source>rule %1 at subgroup %2 (from 0)</source>
        <translation>规则 %1，子组 %2（从 0 计）</translation>
    </message>
    <message>
        <source>One test point&apos;s capability (Pp/Ppk with the overall s, Cp/Cpk with the within-subgroup σ) and control chart over the tests of a filter, in the order they were tested.</source>
        <translation>按测试顺序给出筛选范围内一个测试点的过程能力（Pp/Ppk 使用总体 s，Cp/Cpk 使用组内 σ）与控制图。</translation>
    </message>
    <message>
        <source>The test point (its number).</source>
        <translation>测试点（编号）。</translation>
    </message>
    <message>
        <source>Consecutive tests per subgroup, 2 to 10, or 1 for individuals and moving range (default %1).</source>
        <translation>每个子组的连续测试数，2 到 10，或 1 表示单值-移动极差（默认 %1）。</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>The rules judged: nelson (all eight, the default), western-electric, or numbers such as 1,2,5.</source>
        <translation>判定的规则：nelson（全部八条，默认）、western-electric，或规则编号如 1,2,5。</translation>
    </message>
    <message>
        <source>RULES</source>
        <translation>RULES</translation>
    </message>
    <message>
        <source>One JSON object instead of the table.</source>
        <translation>输出一个 JSON 对象而不是表格。</translation>
    </message>
    <message>
        <source>--point is a test point&apos;s number.</source>
        <translation>--point 应为测试点编号。</translation>
    </message>
    <message>
        <source>--subgroup is 1 to %1.</source>
        <translation>--subgroup 应为 1 到 %1。</translation>
    </message>
    <message>
        <source>--rules is nelson, western-electric or rule numbers 1 to %1.</source>
        <translation>--rules 应为 nelson、western-electric 或 1 到 %1 的规则编号。</translation>
    </message>
    <message>
        <source>Corrects a test&apos;s serial number, batch or part number with a reason (a reviewer).</source>
        <translation>更正测试的序列号、批次或零件号并注明理由（审核员）。</translation>
    </message>
    <message>
        <source>Password for %1: </source>
        <translation>%1 的密码：</translation>
    </message>
    <message>
        <source>Corrects a test&apos;s serial number, batch or part number, with the reason. Nothing is overwritten: the value before stays in the amendments and the audit trail. On PostgreSQL the login of --db must be a reviewer; its password is checked by the server for this amendment (from the address, else one line of standard input).</source>
        <translation>更正测试的序列号、批次或零件号，并注明理由。不会覆盖任何内容：原值保留在更正记录和审计追踪中。在 PostgreSQL 上，--db 的登录名必须是审核员；服务器为本次更正校验其密码（取自地址，否则从标准输入读取一行）。</translation>
    </message>
    <message>
        <source>The test.</source>
        <translation>测试。</translation>
    </message>
    <message>
        <source>The serial number it should have.</source>
        <translation>正确的序列号。</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>The batch it should have.</source>
        <translation>正确的批次。</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>The part number it should have.</source>
        <translation>正确的零件号。</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Why the value was wrong (kept in the audit trail).</source>
        <translation>该值错误的原因（保存在审计追踪中）。</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Give one of --serial, --batch and --part.</source>
        <translation>请给出 --serial、--batch 和 --part 之一。</translation>
    </message>
    <message>
        <source>--id takes a test&apos;s number, not &quot;%1&quot;.</source>
        <translation>--id 需要测试的编号，而不是“%1”。</translation>
    </message>
    <message>
        <source>There is no database file %1.</source>
        <translation>没有数据库文件 %1。</translation>
    </message>
    <message>
        <source>Test %1: %2 amended.</source>
        <translation>测试 %1：%2 已更正。</translation>
    </message>
    <message>
        <source>--verification takes a verification&apos;s number, not &quot;%1&quot;.</source>
        <translation>--verification 需要检定的编号，而不是“%1”。</translation>
    </message>
</context>
<context>
    <name>RememberOption</name>
    <message>
        <source>Kept in this computer&apos;s keyring, never in a file.</source>
        <translation>保存在本计算机的密钥环中，从不写入文件。</translation>
    </message>
    <message>
        <source>Off: %1 The password is kept for this run only.</source>
        <translation>已关闭：%1 密码仅在本次运行中保留。</translation>
    </message>
</context>
<context>
    <name>ReportHeaderDialog</name>
    <message>
        <source>Report header</source>
        <translation>报告页眉</translation>
    </message>
    <message>
        <source>Printed at the top of every page of the test and batch reports.</source>
        <translation>打印在测试报告和批次报告每一页的顶部。</translation>
    </message>
    <message>
        <source>Company name</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>Address line</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Logo file</source>
        <translation>标志文件</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>图片 (%1)</translation>
    </message>
    <message>
        <source>No logo.</source>
        <translation>无标志。</translation>
    </message>
    <message>
        <source>This picture cannot be read: %1</source>
        <translation>无法读取此图片:%1</translation>
    </message>
</context>
<context>
    <name>Reports</name>
    <message>
        <source>Not judged</source>
        <translation>未判定</translation>
    </message>
    <message>
        <source>not reached</source>
        <translation>未到达</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>Part number</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>批次</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>工位</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>PUSH</source>
        <translation>PUSH</translation>
    </message>
    <message>
        <source>PULL</source>
        <translation>PULL</translation>
    </message>
    <message>
        <source>Distance mode</source>
        <translation>位移模式</translation>
    </message>
    <message>
        <source>relative</source>
        <translation>相对</translation>
    </message>
    <message>
        <source>absolute</source>
        <translation>绝对</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>%1 mm/min</source>
        <translation>%1 mm/min</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>位移</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>Machine type</source>
        <translation>机器型号</translation>
    </message>
    <message>
        <source>Force decimals</source>
        <translation>力值小数位</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>段点</translation>
    </message>
    <message>
        <source>Distance (mm)</source>
        <translation>位移(mm)</translation>
    </message>
    <message>
        <source>Force (N)</source>
        <translation>力值(N)</translation>
    </message>
    <message>
        <source>Lower (N)</source>
        <translation>下限值(N)</translation>
    </message>
    <message>
        <source>Upper (N)</source>
        <translation>上限值(N)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>Maximum force</source>
        <translation>最大力值</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>滞后</translation>
    </message>
    <message>
        <source>Spring rate (fit)</source>
        <translation>弹簧刚度(拟合)</translation>
    </message>
    <message>
        <source>Spring rates (N/mm)</source>
        <translation>弹簧刚度(N/mm)</translation>
    </message>
    <message>
        <source>The report could not be drawn.</source>
        <translation>无法绘制报告。</translation>
    </message>
    <message>
        <source>Test report No. %1</source>
        <translation>测试报告 编号 %1</translation>
    </message>
    <message>
        <source>Forward / return (dashed)</source>
        <translation>进程 / 返程(虚线)</translation>
    </message>
    <message>
        <source>Batch report</source>
        <translation>批次报告</translation>
    </message>
    <message>
        <source>Printed %1</source>
        <translation>打印时间 %1</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>第 %1 页,共 %2 页</translation>
    </message>
    <message>
        <source>not judged</source>
        <translation>未判定</translation>
    </message>
    <message>
        <source>Program %1</source>
        <translation>程序 %1</translation>
    </message>
    <message>
        <source>Program number</source>
        <translation>程序编号</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Fingerprint (SHA-256)</source>
        <translation>指纹 (SHA-256)</translation>
    </message>
    <message>
        <source>Program speed</source>
        <translation>程序速度</translation>
    </message>
    <message>
        <source>Free length</source>
        <translation>自由长度</translation>
    </message>
    <message>
        <source>Mean diameter</source>
        <translation>中径</translation>
    </message>
    <message>
        <source>Wire diameter</source>
        <translation>线径</translation>
    </message>
    <message>
        <source>Effective coils</source>
        <translation>有效圈数</translation>
    </message>
    <message>
        <source>Nominal rate</source>
        <translation>名义刚度</translation>
    </message>
    <message>
        <source>%1 N/mm</source>
        <translation>%1 N/mm</translation>
    </message>
    <message>
        <source>Nominal (N)</source>
        <translation>名义值 (N)</translation>
    </message>
    <message>
        <source>F%1 (N)</source>
        <translation>F%1 (N)</translation>
    </message>
    <message>
        <source>Tests (%1)</source>
        <translation>测试 (%1)</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>签名</translation>
    </message>
    <message>
        <source>Not signed.</source>
        <translation>未签署。</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>含义</translation>
    </message>
    <message>
        <source>Signed by</source>
        <translation>签署人</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Amendments</source>
        <translation>更正</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>字段</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>更正前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>更正后</translation>
    </message>
    <message>
        <source>By</source>
        <translation>更正人</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>理由</translation>
    </message>
    <message>
        <source>%1 by %2, %3</source>
        <translation>%2 %1，%3</translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>签署</translation>
    </message>
    <message>
        <source>Reference (%1)</source>
        <translation>标准值（%1）</translation>
    </message>
    <message>
        <source>Machine (%1)</source>
        <translation>机器示值（%1）</translation>
    </message>
    <message>
        <source>Error (%)</source>
        <translation>误差（%）</translation>
    </message>
    <message>
        <source>Machine verification certificate</source>
        <translation>机器检定证书</translation>
    </message>
    <message>
        <source>not adjusted</source>
        <translation>未调整</translation>
    </message>
    <message>
        <source>Verification</source>
        <translation>检定</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>检定时间</translation>
    </message>
    <message>
        <source>Verified by</source>
        <translation>检定人</translation>
    </message>
    <message>
        <source>Reference instrument</source>
        <translation>标准器</translation>
    </message>
    <message>
        <source>Its certificate</source>
        <translation>其证书</translation>
    </message>
    <message>
        <source>Its calibration due</source>
        <translation>其校准到期</translation>
    </message>
    <message>
        <source>Permitted error</source>
        <translation>允许误差</translation>
    </message>
    <message>
        <source>±%1 % of reading</source>
        <translation>读数的 ±%1 %</translation>
    </message>
    <message>
        <source>As found</source>
        <translation>原始状态</translation>
    </message>
    <message>
        <source>As left</source>
        <translation>调整后</translation>
    </message>
    <message>
        <source>Next due</source>
        <translation>下次到期</translation>
    </message>
    <message>
        <source>Made</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>guided by Torvelin</source>
        <translation>由 Torvelin 引导</translation>
    </message>
    <message>
        <source>by an external service</source>
        <translation>由外部机构</translation>
    </message>
    <message>
        <source>Error = (machine − reference) / reference × 100; a point passes within ± the permitted error, its boundary included.</source>
        <translation>误差 = (机器示值 − 标准值) / 标准值 × 100；检定点在 ± 允许误差以内（含边界）为合格。</translation>
    </message>
    <message>
        <source>Force as found</source>
        <translation>原始状态的力</translation>
    </message>
    <message>
        <source>Distance as found</source>
        <translation>原始状态的位移</translation>
    </message>
    <message>
        <source>Force as left</source>
        <translation>调整后的力</translation>
    </message>
    <message>
        <source>Distance as left</source>
        <translation>调整后的位移</translation>
    </message>
    <message>
        <source>Signature: ______________________    Date: ____________</source>
        <translation>签名：______________________    日期：____________</translation>
    </message>
    <message>
        <source>Suspect tests</source>
        <translation>可疑测试</translation>
    </message>
    <message>
        <source>Station %1 failed its verification as found on %2 (verification %3). Every test the station made from %4 to %5 is suspect.</source>
        <translation>工位 %1 于 %2 原始状态检定失败（检定 %3）。该工位自 %4 至 %5 所做的每个测试均可疑。</translation>
    </message>
    <message>
        <source>its first test</source>
        <translation>其第一个测试</translation>
    </message>
    <message>
        <source>now</source>
        <translation>现在</translation>
    </message>
    <message>
        <source>Suspect tests: %1</source>
        <translation>可疑测试：%1</translation>
    </message>
    <message>
        <source>Tests</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>The tests</source>
        <translation>测试列表</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Line gap</source>
        <translation>通信中断</translation>
    </message>
    <message>
        <source>Subgroup size: %1</source>
        <translation>子组大小：%1</translation>
    </message>
    <message>
        <source>No rule switched on is broken.</source>
        <translation>未违反任何已启用的判异准则。</translation>
    </message>
    <message>
        <source>Control charts: %1; rules switched on: %2.</source>
        <translation>控制图：%1；已启用的准则：%2。</translation>
    </message>
    <message>
        <source>individuals and moving range</source>
        <translation>单值-移动极差图</translation>
    </message>
    <message>
        <source>X-bar and s</source>
        <translation>均值-标准差图</translation>
    </message>
</context>
<context>
    <name>ResultsDock</name>
    <message>
        <source>Results</source>
        <translation>判定结果</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>段点</translation>
    </message>
    <message>
        <source>Distance (mm)</source>
        <translation>位移(mm)</translation>
    </message>
    <message>
        <source>Force (N)</source>
        <translation>力值(N)</translation>
    </message>
    <message>
        <source>Limits (N)</source>
        <translation>上下限(N)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>No program chosen (Program menu).</source>
        <translation>未选择测试程序（测试程序菜单）。</translation>
    </message>
    <message>
        <source>Program: %1</source>
        <translation>测试程序：%1</translation>
    </message>
    <message>
        <source>Rates between points: %1 N/mm
Fitted rate: %2 N/mm
Maximum force: %3 N
Hysteresis: %4 %</source>
        <translation>段间刚度：%1 N/mm
拟合刚度：%2 N/mm
最大力值：%3 N
滞后：%4 %</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>测试中…</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>已中止</translation>
    </message>
</context>
<context>
    <name>RuleText</name>
    <message>
        <source>1 one point beyond 3σ</source>
        <translation>1 一点超出 3σ</translation>
    </message>
    <message>
        <source>2 %1 in a row on one side</source>
        <translation>2 连续 %1 点位于中心线同一侧</translation>
    </message>
    <message>
        <source>3 six rising or falling</source>
        <translation>3 连续六点递增或递减</translation>
    </message>
    <message>
        <source>4 fourteen alternating up and down</source>
        <translation>4 连续十四点交替上下</translation>
    </message>
    <message>
        <source>5 two of three beyond 2σ on one side</source>
        <translation>5 三点中有两点在同侧超出 2σ</translation>
    </message>
    <message>
        <source>6 four of five beyond 1σ on one side</source>
        <translation>6 五点中有四点在同侧超出 1σ</translation>
    </message>
    <message>
        <source>7 fifteen within 1σ</source>
        <translation>7 连续十五点在 1σ 以内</translation>
    </message>
    <message>
        <source>8 eight beyond 1σ on either side</source>
        <translation>8 连续八点在两侧超出 1σ</translation>
    </message>
</context>
<context>
    <name>SerialSettingDialog</name>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>Description: %1</source>
        <translation>描述: %1</translation>
    </message>
    <message>
        <source>Location: %1</source>
        <translation>端口号: %1</translation>
    </message>
    <message>
        <source>Manufacturer: %1</source>
        <translation>厂商: %1</translation>
    </message>
    <message>
        <source>Product Identifier: %1</source>
        <translation>产品标识: %1</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <translation>序列号: %1</translation>
    </message>
    <message>
        <source>Vendor Identifier: %1</source>
        <translation>供应商标识: %1</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>not in the system&apos;s list</source>
        <translation>不在系统串口列表中</translation>
    </message>
</context>
<context>
    <name>SignDialog</name>
    <message>
        <source>Sign tests</source>
        <translation>签署测试</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>含义</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message numerus="yes">
        <source>The %n selected test(s)</source>
        <translation>
            <numerusform>选中的 %n 个测试</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every test of the filter (%n)</source>
        <translation>
            <numerusform>筛选出的全部测试（%n 个）</numerusform>
        </translation>
    </message>
    <message>
        <source>The server checks the password for this signing; the signature carries your login and the server&apos;s time.</source>
        <translation>服务器为本次签署校验密码；签名记录您的登录名和服务器时间。</translation>
    </message>
    <message>
        <source>On this bench&apos;s file the computer&apos;s login %1 signs, without a password: the file is as safe as its permissions.</source>
        <translation>在本工位的文件上由计算机登录名 %1 签署，无需密码：文件的安全性取决于其文件权限。</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>签署</translation>
    </message>
    <message>
        <source>Signing needs your login and password.</source>
        <translation>签署需要您的登录名和密码。</translation>
    </message>
</context>
<context>
    <name>StartGate</name>
    <message>
        <source>The program library cannot be read (%1): whether part %2 needs another program is not checked.</source>
        <translation>无法读取程序库（%1）：未检查零件 %2 是否需要其他程序。</translation>
    </message>
</context>
<context>
    <name>StartPrompt</name>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>The test is not started.</source>
        <translation>测试未开始。</translation>
    </message>
    <message>
        <source>Start anyway</source>
        <translation>仍然开始</translation>
    </message>
</context>
<context>
    <name>StatisticsText</name>
    <message>
        <source>Point</source>
        <translation>段点</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>Not reached</source>
        <translation>未到达</translation>
    </message>
    <message>
        <source>Mean (N)</source>
        <translation>均值(N)</translation>
    </message>
    <message>
        <source>Min (N)</source>
        <translation>最小值(N)</translation>
    </message>
    <message>
        <source>Max (N)</source>
        <translation>最大值(N)</translation>
    </message>
    <message>
        <source>Lower (N)</source>
        <translation>下限值(N)</translation>
    </message>
    <message>
        <source>Upper (N)</source>
        <translation>上限值(N)</translation>
    </message>
    <message>
        <source>Cp</source>
        <translation>Cp</translation>
    </message>
    <message>
        <source>Cpk</source>
        <translation>Cpk</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>differ</source>
        <translation>不一致</translation>
    </message>
    <message>
        <source>any</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>not judged</source>
        <translation>未判定</translation>
    </message>
    <message>
        <source>%1 tests · %2 pass · %3 fail</source>
        <translation>%1 个测试 · %2 合格 · %3 不合格</translation>
    </message>
    <message>
        <source>Force at test point %1 (N)</source>
        <translation>段点 %1 的力值(N)</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>自 %1 起</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>至 %1</translation>
    </message>
    <message>
        <source>no tests</source>
        <translation>无测试</translation>
    </message>
    <message>
        <source>Part number: %1 · Batch: %2 · Days: %3 · Verdict: %4</source>
        <translation>零件号:%1 · 批次:%2 · 日期:%3 · 判定:%4</translation>
    </message>
    <message>
        <source>Overall s (N)</source>
        <translation>总体 s (N)</translation>
    </message>
    <message>
        <source>Pp</source>
        <translation>Pp</translation>
    </message>
    <message>
        <source>Ppk</source>
        <translation>Ppk</translation>
    </message>
    <message>
        <source>1 (moving range)</source>
        <translation>1（移动极差）</translation>
    </message>
    <message>
        <source>Subgroup %1: rule %2</source>
        <translation>子组 %1：准则 %2</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Limits frozen by %1 on %2 from %3 tests (%4 – %5).</source>
        <translation>控制限由 %1 于 %2 根据 %3 个测试（%4 – %5）冻结。</translation>
    </message>
    <message>
        <source>Limits from the data shown: the frozen limits are for subgroups of %1.</source>
        <translation>控制限取自所显示的数据：冻结的控制限适用于子组大小 %1。</translation>
    </message>
    <message>
        <source>Limits from the data shown.</source>
        <translation>控制限取自所显示的数据。</translation>
    </message>
    <message>
        <source>σ within (N)</source>
        <translation>组内 σ (N)</translation>
    </message>
    <message>
        <source>σ within = MR-bar / d2 with d2 = %1, MR-bar the mean moving range of consecutive tests</source>
        <translation>组内 σ = MR-bar / d2，d2 = %1，MR-bar 为相邻测试移动极差的平均值</translation>
    </message>
    <message>
        <source>σ within = s-bar / c4 with c4 = %1, s-bar the mean standard deviation of subgroups of %2 consecutive tests (an incomplete last subgroup left out)</source>
        <translation>组内 σ = s-bar / c4，c4 = %1，s-bar 为每 %2 个相邻测试组成的子组的标准差平均值（不完整的最后一个子组不计）</translation>
    </message>
    <message>
        <source>Overall s: the sample standard deviation of every test (n − 1). Pp = (USL − LSL) / 6s, Ppk = min(USL − mean, mean − LSL) / 3s. %1; Cp = (USL − LSL) / (6 σ within), Cpk = min(USL − mean, mean − LSL) / (3 σ within). None without both limits or without spread. Figures below %2 are marked red.</source>
        <translation>总体 s：全部测试的样本标准差（n − 1）。Pp = (USL − LSL) / 6s，Ppk = min(USL − 平均值, 平均值 − LSL) / 3s。%1；Cp = (USL − LSL) / (6 组内 σ)，Cpk = min(USL − 平均值, 平均值 − LSL) / (3 组内 σ)。缺少上下限或没有离散时为无。低于 %2 的数值标为红色。</translation>
    </message>
</context>
<context>
    <name>StatisticsWindow</name>
    <message>
        <source>Batch statistics</source>
        <translation>批次统计</translation>
    </message>
    <message>
        <source>Batch report…</source>
        <translation>批次报告…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>打印…</translation>
    </message>
    <message>
        <source>The statistics cannot be read.</source>
        <translation>无法读取统计数据。</translation>
    </message>
    <message>
        <source>Batch report</source>
        <translation>批次报告</translation>
    </message>
    <message>
        <source>The report could not be written to %1.</source>
        <translation>无法将报告写入 %1。</translation>
    </message>
    <message>
        <source>Below %1</source>
        <translation>低于 %1</translation>
    </message>
    <message>
        <source>The tests cannot be read.</source>
        <translation>无法读取测试。</translation>
    </message>
    <message>
        <source>Subgroup size</source>
        <translation>子组大小</translation>
    </message>
    <message>
        <source>Consecutive tests per subgroup for Cp, Cpk and the control charts; 1 uses the moving range</source>
        <translation>Cp、Cpk 和控制图每个子组的相邻测试数；1 使用移动极差</translation>
    </message>
    <message>
        <source>1 (moving range)</source>
        <translation>1（移动极差）</translation>
    </message>
    <message>
        <source>Test point</source>
        <translation>段点</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>直方图</translation>
    </message>
    <message>
        <source>Control chart</source>
        <translation>控制图</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>判异准则</translation>
    </message>
    <message>
        <source>Nelson (all eight)</source>
        <translation>Nelson（全部八条）</translation>
    </message>
    <message>
        <source>Western Electric</source>
        <translation>西电准则</translation>
    </message>
    <message>
        <source>Freeze limits…</source>
        <translation>冻结控制限…</translation>
    </message>
    <message>
        <source>Fix this point&apos;s limits for the part number from the tests shown, as the base period</source>
        <translation>以所显示的测试为基准期，为该零件号固定此段点的控制限</translation>
    </message>
    <message>
        <source>Withdraw frozen limits</source>
        <translation>撤销冻结的控制限</translation>
    </message>
    <message>
        <source>Violations</source>
        <translation>违反准则</translation>
    </message>
    <message>
        <source>No rule switched on is broken.</source>
        <translation>未违反任何已启用的判异准则。</translation>
    </message>
    <message>
        <source>Freeze the control limits of test point %1 for part number %2 from these %3 tests? Later tests of the part are judged against them.</source>
        <translation>根据这 %3 个测试冻结零件号 %2 段点 %1 的控制限？该零件以后的测试将按其判断。</translation>
    </message>
    <message>
        <source>The limits could not be frozen.</source>
        <translation>无法冻结控制限。</translation>
    </message>
    <message>
        <source>The frozen limits could not be withdrawn.</source>
        <translation>无法撤销冻结的控制限。</translation>
    </message>
</context>
<context>
    <name>TestLoader</name>
    <message>
        <source>The records database cannot be opened.</source>
        <translation>无法打开记录数据库。</translation>
    </message>
    <message>
        <source>Test %1 cannot be read.</source>
        <translation>无法读取测试 %1。</translation>
    </message>
</context>
<context>
    <name>TestRecorder</name>
    <message>
        <source>The test records cannot be written to %1: %2</source>
        <translation>测试记录无法写入 %1：%2</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source>%1 did not take the test of serial number %2 (%3). It is kept on this computer and sent again when Torvelin next starts; later tests are written as before.</source>
        <translation>%1 未接收序列号为 %2 的测试（%3）。该测试保存在本计算机上，Torvelin 下次启动时将再次发送；之后的测试照常写入。</translation>
    </message>
    <message>
        <source>The test records cannot be kept on this computer either (%1): %2</source>
        <translation>测试记录也无法保存在本计算机上（%1）：%2</translation>
    </message>
</context>
<context>
    <name>TestRecording</name>
    <message>
        <source>Records</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Database...</source>
        <translation>数据库...</translation>
    </message>
    <message>
        <source>%1

The test goes on: its points are kept in memory and written as soon as the database is back. File &gt; Save still writes the curves to a curve file.</source>
        <translation>%1

测试继续进行：数据点保存在内存中，数据库恢复后立即写入。仍可通过 文件 &gt; 保存 将曲线写入曲线文件。</translation>
    </message>
    <message>
        <source>The test records are written to the database again.</source>
        <translation>测试记录已恢复写入数据库。</translation>
    </message>
    <message numerus="yes">
        <source>Records not written: %n point(s) waiting</source>
        <translation>
            <numerusform>记录未写入：%n 个数据点等待中</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n test(s) of this station were still running when Torvelin last ended (closed by force, crashed or lost power). They are kept as interrupted, with every point written until then.</source>
        <translation>
            <numerusform>本工位有 %n 个测试在 Torvelin 上次结束时（被强制关闭、崩溃或断电）仍在进行。它们已标记为中断，保留了此前写入的全部数据点。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, a file on this computer</source>
        <translation>%1，本计算机上的文件</translation>
    </message>
    <message>
        <source>%1: no connection (%2)</source>
        <translation>%1：无连接（%2）</translation>
    </message>
    <message>
        <source>%1, encrypted (%2, %3)</source>
        <translation>%1，已加密（%2，%3）</translation>
    </message>
    <message>
        <source>%1, not encrypted</source>
        <translation>%1，未加密</translation>
    </message>
    <message numerus="yes">
        <source>%n test(s) kept on this computer for the records database</source>
        <translation>
            <numerusform>%n 个测试保存在本计算机上，等待写入记录数据库</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TestSession</name>
    <message>
        <source>program %1 as recorded</source>
        <translation>记录中的程序 %1</translation>
    </message>
</context>
<context>
    <name>TestSettingsLabel</name>
    <message>
        <source>Settings of the next test (Chart)</source>
        <translation>下一次测试的设置(图表)</translation>
    </message>
    <message>
        <source>PUSH</source>
        <translation>压缩</translation>
    </message>
    <message>
        <source>PULL</source>
        <translation>拉伸</translation>
    </message>
    <message>
        <source>relative</source>
        <translation>相对</translation>
    </message>
    <message>
        <source>absolute</source>
        <translation>绝对</translation>
    </message>
    <message>
        <source>%1 · %2 · %3 mm · %4 mm/min</source>
        <translation>%1 · %2 · %3 mm · %4 mm/min</translation>
    </message>
</context>
<context>
    <name>VerbParser</name>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Part number (exact).</source>
        <translation>零件号（完全一致）。</translation>
    </message>
    <message>
        <source>PART</source>
        <translation>零件号</translation>
    </message>
    <message>
        <source>Batch (exact).</source>
        <translation>批次（完全一致）。</translation>
    </message>
    <message>
        <source>BATCH</source>
        <translation>批次</translation>
    </message>
    <message>
        <source>First day, local time (yyyy-MM-dd).</source>
        <translation>第一天，本地时间 (yyyy-MM-dd)。</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Last day, local time (yyyy-MM-dd), included.</source>
        <translation>最后一天，本地时间 (yyyy-MM-dd)，包含在内。</translation>
    </message>
    <message>
        <source>--%1 is needed.</source>
        <translation>需要 --%1。</translation>
    </message>
    <message>
        <source>--%1 takes a date as yyyy-MM-dd, not &quot;%2&quot;.</source>
        <translation>--%1 的日期格式为 yyyy-MM-dd，而不是“%2”。</translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;.</source>
        <translation>多余的参数“%1”。</translation>
    </message>
    <message>
        <source>--db: &quot;%1&quot; is neither a file path nor a PostgreSQL URL.</source>
        <translation>--db：“%1”既不是文件路径，也不是 PostgreSQL URL。</translation>
    </message>
    <message>
        <source>There is no database file %1.</source>
        <translation>数据库文件 %1 不存在。</translation>
    </message>
    <message>
        <source>Usage: %1 %2 [OPTIONS]
%1 ACTION --help describes one.</source>
        <translation>用法：%1 %2 [选项]
%1 ACTION --help 说明一个操作。</translation>
    </message>
    <message>
        <source>The records: a file path (SQLite) or postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME[?sslmode=MODE&amp;sslrootcert=FILE], as TORVELIN_DB takes.</source>
        <translation>测试记录：文件路径 (SQLite) 或 postgresql://用户[:密码]@主机[:端口]/数据库名[?sslmode=模式&amp;sslrootcert=文件]，与 TORVELIN_DB 相同。</translation>
    </message>
</context>
<context>
    <name>VerdictBand</name>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>测试中…</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>ABORTED</source>
        <translation>已中止</translation>
    </message>
</context>
<context>
    <name>VerdictSound</name>
    <message>
        <source>Sound at the verdict</source>
        <translation>判定时发声</translation>
    </message>
</context>
<context>
    <name>VerdictStyle</name>
    <message>
        <source>Pass</source>
        <translation>合格</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>不合格</translation>
    </message>
    <message>
        <source>Not reached</source>
        <translation>未到达</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>合格</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>不合格</translation>
    </message>
</context>
<context>
    <name>VerificationActions</name>
    <message>
        <source>Verify Machine...</source>
        <translation>检定机器...</translation>
    </message>
    <message>
        <source>The verifications cannot be read: %1</source>
        <translation>无法读取检定记录：%1</translation>
    </message>
    <message>
        <source>Verify Machine</source>
        <translation>检定机器</translation>
    </message>
    <message>
        <source>The records database cannot be read: %1</source>
        <translation>无法读取记录数据库：%1</translation>
    </message>
    <message>
        <source>The verification is not recorded: %1</source>
        <translation>检定未记录：%1</translation>
    </message>
    <message>
        <source>Verification %1 is recorded, but its certificate could not be written to %2: %3</source>
        <translation>检定 %1 已记录，但其证书无法写入 %2：%3</translation>
    </message>
    <message>
        <source>Verification %1 recorded; its certificate is %2</source>
        <translation>检定 %1 已记录；其证书为 %2</translation>
    </message>
</context>
<context>
    <name>VerificationJson</name>
    <message>
        <source>&quot;%1&quot; is not a list of points.</source>
        <translation>&quot;%1&quot; 不是检定点的列表。</translation>
    </message>
    <message>
        <source>A point of &quot;%1&quot; needs a &quot;reference&quot; and an &quot;indicated&quot; number.</source>
        <translation>&quot;%1&quot; 的检定点需要数字 &quot;reference&quot; 和 &quot;indicated&quot;。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an object of force and distance points.</source>
        <translation>&quot;%1&quot; 不是含力和位移检定点的对象。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a text.</source>
        <translation>&quot;%1&quot; 不是文本。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>&quot;%1&quot; 不是数字。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an object.</source>
        <translation>&quot;%1&quot; 不是对象。</translation>
    </message>
    <message>
        <source>&quot;reference.due&quot; is a date as yyyy-MM-dd, not &quot;%1&quot;.</source>
        <translation>&quot;reference.due&quot; 应为 yyyy-MM-dd 格式的日期，而不是 &quot;%1&quot;。</translation>
    </message>
</context>
<context>
    <name>VerificationRules</name>
    <message>
        <source>A verification needs the station it was made on.</source>
        <translation>校验记录需要注明所在的工位。</translation>
    </message>
    <message>
        <source>A verification needs the time it was made.</source>
        <translation>校验记录需要注明校验时间。</translation>
    </message>
    <message>
        <source>The permitted error must be a percentage above 0.</source>
        <translation>允许误差必须是大于 0 的百分数。</translation>
    </message>
    <message>
        <source>The next due date must come after the verification.</source>
        <translation>下次到期日必须在校验日期之后。</translation>
    </message>
    <message>
        <source>The reference instrument&apos;s own calibration ran out on %1, before the verification.</source>
        <translation>标准器自身的校准已于 %1 到期，早于本次校验。</translation>
    </message>
    <message>
        <source>as found</source>
        <translation>调整前</translation>
    </message>
    <message>
        <source>as left</source>
        <translation>调整后</translation>
    </message>
    <message>
        <source>A point %1 is not a number.</source>
        <translation>%1的某个点不是数字。</translation>
    </message>
    <message>
        <source>A reference point %1 is 0: its error cannot be judged.</source>
        <translation>%1的某个标准点为 0：无法判定其误差。</translation>
    </message>
    <message>
        <source>The points %1 are all within ±%2 %, but the verdict given is not pass.</source>
        <translation>%1的各点都在 ±%2 % 以内，但给出的结论不是合格。</translation>
    </message>
    <message>
        <source>The points %1 are not all within ±%2 %, but the verdict given is not fail.</source>
        <translation>%1的各点并非都在 ±%2 % 以内，但给出的结论不是不合格。</translation>
    </message>
    <message>
        <source>Machine not verified</source>
        <translation>机器未校验</translation>
    </message>
    <message>
        <source>Machine verified, due %1</source>
        <translation>机器已校验，%1 到期</translation>
    </message>
    <message>
        <source>Machine verification overdue since %1</source>
        <translation>机器校验已于 %1 过期</translation>
    </message>
    <message>
        <source>Machine verification failed on %1</source>
        <translation>机器于 %1 校验不合格</translation>
    </message>
    <message>
        <source>The machine&apos;s verification is overdue: it was due on %1.</source>
        <translation>机器校验已过期：到期日为 %1。</translation>
    </message>
    <message>
        <source>The machine failed its verification on %1.</source>
        <translation>机器于 %1 校验不合格。</translation>
    </message>
</context>
<context>
    <name>VerificationStore</name>
    <message>
        <source>The permitted error and the interval must be above 0.</source>
        <translation>允许误差和周期必须大于 0。</translation>
    </message>
</context>
<context>
    <name>VerifyMachineDialog</name>
    <message>
        <source>Verify Machine</source>
        <translation>检定机器</translation>
    </message>
    <message>
        <source>For each point: apply the force until the reference instrument shows it, type the reference reading, hold it and press Take. The machine&apos;s force is averaged over one second.</source>
        <translation>每个检定点：施加力直到标准器显示该值，输入标准器读数，保持住并按“读取”。机器的力取一秒内的平均值。</translation>
    </message>
    <message>
        <source>Reference instrument</source>
        <translation>标准器</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>仪器</translation>
    </message>
    <message>
        <source>Certificate number</source>
        <translation>证书编号</translation>
    </message>
    <message>
        <source>Its calibration due</source>
        <translation>其校准到期</translation>
    </message>
    <message>
        <source>Verified by</source>
        <translation>检定人</translation>
    </message>
    <message>
        <source>As found</source>
        <translation>原始状态</translation>
    </message>
    <message>
        <source>As left</source>
        <translation>调整后</translation>
    </message>
    <message>
        <source>The machine was adjusted: measure it again as left</source>
        <translation>机器已调整：按调整后状态重新测量</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Add Point</source>
        <translation>添加检定点</translation>
    </message>
    <message>
        <source>Remove Point</source>
        <translation>删除检定点</translation>
    </message>
    <message>
        <source>Permitted error ±%1 % of reading</source>
        <translation>允许误差：读数的 ±%1 %</translation>
    </message>
    <message>
        <source>Live force: %1 N</source>
        <translation>实时力：%1 N</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>As found: fail at %1 of %2 points</source>
        <translation>原始状态：%2 个检定点中 %1 个不合格</translation>
    </message>
    <message>
        <source>Reference (N)</source>
        <translation>标准值 (N)</translation>
    </message>
    <message>
        <source>Machine (N)</source>
        <translation>机器示值 (N)</translation>
    </message>
    <message>
        <source>Error (%)</source>
        <translation>误差 (%)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>Choose the point to take.</source>
        <translation>请选择要读取的检定点。</translation>
    </message>
    <message>
        <source>Type what the reference instrument shows first.</source>
        <translation>请先输入标准器的示值。</translation>
    </message>
    <message>
        <source>Taking the machine&apos;s force: hold the load steady.</source>
        <translation>正在读取机器的力：请保持载荷稳定。</translation>
    </message>
    <message>
        <source>No force came from the tester in that second. Is it connected, with no test running?</source>
        <translation>这一秒内未收到试验机的力。试验机是否已连接，且没有正在运行的测试？</translation>
    </message>
    <message>
        <source>as left</source>
        <translation>调整后</translation>
    </message>
    <message>
        <source>as found</source>
        <translation>原始状态</translation>
    </message>
    <message>
        <source>Point %1 %2 has no reference reading or has not been taken: take it or remove it.</source>
        <translation>%2检定点 %1 没有标准器读数或尚未读取：请读取或删除它。</translation>
    </message>
    <message>
        <source>There is no point %1.</source>
        <translation>没有检定点 %1。</translation>
    </message>
    <message>
        <source>%1: fail at %2 of %3 points</source>
        <translation>%1：%3 个检定点中 %2 个不合格</translation>
    </message>
    <message>
        <source>%1: pass, every point within the permitted error</source>
        <translation>%1：合格，所有检定点均在允许误差以内</translation>
    </message>
    <message>
        <source>%1: %2 of %3 points taken</source>
        <translation>%1：已读取 %3 个检定点中的 %2 个</translation>
    </message>
    <message>
        <source>A verification names who made it and the reference instrument with its certificate.</source>
        <translation>检定须注明检定人以及标准器及其证书。</translation>
    </message>
</context>
<context>
    <name>chartStart</name>
    <message>
        <source>Absolute Distance</source>
        <translation>绝对位移</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>ChartSetting</source>
        <translation>图表设置</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>位移</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>PULL</source>
        <translation>拉伸</translation>
    </message>
    <message>
        <source>PUSH</source>
        <translation>压缩</translation>
    </message>
    <message>
        <source>Relative Distance</source>
        <translation>相对位移</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>mm/min</source>
        <translation>mm/min</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>At most %1 mm/min</source>
        <translation>最大 %1 mm/min</translation>
    </message>
</context>
<context>
    <name>curveSettingDialog</name>
    <message>
        <source>AxisAutoSet</source>
        <translation>自动设置</translation>
    </message>
    <message>
        <source>AxisSetting</source>
        <translation>坐标设置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Reversed</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Xaxis</source>
        <translation>x轴</translation>
    </message>
    <message>
        <source>Yaxis</source>
        <translation>y轴</translation>
    </message>
</context>
<context>
    <name>languageSelectDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>Confirm change the language?</source>
        <translation>确认修改语言?</translation>
    </message>
    <message>
        <source>Confrim</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Language will be changed after application restart!</source>
        <translation>应用重启后修改语言!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>languageSelect</source>
        <translation>语言选择</translation>
    </message>
    <message>
        <source>The language choice could not be saved to %1: %2</source>
        <translation>无法将语言选择保存到 %1: %2</translation>
    </message>
</context>
<context>
    <name>machineParameter</name>
    <message>
        <source>1st</source>
        <translation>段1</translation>
    </message>
    <message>
        <source>2nd</source>
        <translation>段2</translation>
    </message>
    <message>
        <source>3rd</source>
        <translation>段3</translation>
    </message>
    <message>
        <source>4th</source>
        <translation>段4</translation>
    </message>
    <message>
        <source>5th</source>
        <translation>段5</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Distance(mm)</source>
        <translation>位移(mm)</translation>
    </message>
    <message>
        <source>Force(N)</source>
        <translation>力值(N)</translation>
    </message>
    <message>
        <source>Free Length(mm)</source>
        <translation>自由长度(mm)</translation>
    </message>
    <message>
        <source>Group Number</source>
        <translation>组编号</translation>
    </message>
    <message>
        <source>I.Load</source>
        <translation>初张力</translation>
    </message>
    <message>
        <source>Lower(N)</source>
        <translation>下限值(N)</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
    <message>
        <source>Next Group</source>
        <translation>下一组</translation>
    </message>
    <message>
        <source>Pre</source>
        <translation>上一个</translation>
    </message>
    <message>
        <source>Pre Group</source>
        <translation>上一组</translation>
    </message>
    <message>
        <source>Repeat Number</source>
        <translation>重复次数</translation>
    </message>
    <message>
        <source>S.Rate</source>
        <translation>刚度</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Speed(mm/min)</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Spring Rate(N/mm)</source>
        <translation>弹簧刚度(N/mm)</translation>
    </message>
    <message>
        <source>Test Number</source>
        <translation>测试编号</translation>
    </message>
    <message>
        <source>Test Point</source>
        <translation>段点</translation>
    </message>
    <message>
        <source>Tol(%)</source>
        <translation>误差(%)</translation>
    </message>
    <message>
        <source>Upper(N)</source>
        <translation>上限值(N)</translation>
    </message>
    <message>
        <source>distance(mm)</source>
        <translation>位移(mm)</translation>
    </message>
    <message>
        <source>effective winding</source>
        <translation>有效圈数</translation>
    </message>
    <message>
        <source>machineParameter</source>
        <translation>机器参数</translation>
    </message>
    <message>
        <source>mean diameter(mm)</source>
        <translation>弹簧中径(mm)</translation>
    </message>
    <message>
        <source>wire diameter(mm)</source>
        <translation>弹簧线径(mm)</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
</context>
<context>
    <name>serialSettingDialog</name>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>BaudRate:</source>
        <translation>波特率:</translation>
    </message>
    <message>
        <source>Data bits:</source>
        <translation>数据位:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>描述:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>端口号:</translation>
    </message>
    <message>
        <source>Manufacturer:</source>
        <translation>厂商:</translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation>校验位:</translation>
    </message>
    <message>
        <source>Product ID:</source>
        <translation>产品标识:</translation>
    </message>
    <message>
        <source>Select Parameters</source>
        <translation>选择参数</translation>
    </message>
    <message>
        <source>Select Serial Port</source>
        <translation>选择串口</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>序列号:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Stop bits:</source>
        <translation>停止位:</translation>
    </message>
    <message>
        <source>Vendor ID:</source>
        <translation>供应商标识:</translation>
    </message>
    <message>
        <source>1200</source>
        <translation>1200</translation>
    </message>
    <message>
        <source>2400</source>
        <translation>2400</translation>
    </message>
    <message>
        <source>4800</source>
        <translation>4800</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>14400</source>
        <translation>14400</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>57600</source>
        <translation>57600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>even</source>
        <translation>even</translation>
    </message>
    <message>
        <source>odd</source>
        <translation>odd</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
</context>
</TS>
