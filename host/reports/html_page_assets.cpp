/*
 * Holds the HTML page's three fixed parts as raw strings: the style sheet, the empty frames of the
 * folders and files tables, and the script that fills those frames. The script parses the two JSON
 * blocks the report writer embeds and wraps each table in a LazyTable. A LazyTable keeps an index
 * of row numbers, sorts that index stably with a key function per column, and filters it into a
 * view. It then draws only the rows near the scroll position, between two spacer rows. The address
 * fragment is read at load and on every hashchange; before printing, up to 20000 rows of each
 * table are drawn.
 */
#include "host/reports/html_page_assets.h"

namespace reports {

// Row height is tied to the script. A grid cell is 25px high plus a 1px bottom border, which makes
// the 26px per row that the script uses to size the spacers and to pick the visible rows, so
// changing either side breaks scrolling. The three nth-child rules colour the tagged chart's bars
// by position, so the writer must keep those bars in the order tagged, untagged, failed. For
// print, the inputs are hidden, the scrollers lose their height limit, the sticky heads become
// static and the print note is shown.
const char kPageStyle[] = R"css(
:root { --ink: #1d2330; --muted: #5b6475; --line: #d9dde5; --tagged: #2f7d4f; --untagged: #c27c0e;
  --failed: #b3261e; --bar: #3763b8; --head: #f3f5f9; font: 14px/1.4 system-ui, sans-serif; color: var(--ink); }
body { margin: 0 auto; max-width: 1200px; padding: 16px 24px 48px; }
h1 { font-size: 24px; margin: 0 0 4px; }
h2 { font-size: 18px; margin: 28px 0 10px; border-bottom: 1px solid var(--line); padding-bottom: 4px; }
.run, .options { margin: 2px 0; color: var(--muted); }
.sources { margin: 4px 0; padding-left: 20px; }
.sources .kind { color: var(--muted); }
.path, td.path { font-family: ui-monospace, monospace; font-size: 13px; word-break: break-all; }
.banner { margin: 0 0 12px; padding: 10px 16px; border: 1px solid var(--failed); border-left-width: 6px;
  border-radius: 6px; color: var(--failed); font-weight: 600; background: #fdf1f0; }
.banner p { margin: 0; }
.banner ul { margin: 6px 0 0; padding-left: 20px; font-weight: 400; }
.when { margin: 0 0 10px; color: var(--muted); }
.counts { display: flex; flex-wrap: wrap; gap: 12px; margin: 0; }
.count { border: 1px solid var(--line); border-radius: 6px; padding: 10px 16px; min-width: 140px; }
.count dt { color: var(--muted); }
.count dd { margin: 0; font-size: 26px; font-weight: 600; }
.count .share { font-size: 14px; font-weight: 400; color: var(--muted); }
#count-tagged .n { color: var(--tagged); } #count-failed .n { color: var(--failed); }
a { color: inherit; }
.charts { display: grid; grid-template-columns: repeat(auto-fit, minmax(320px, 1fr)); gap: 16px; }
.chart { margin: 0; border: 1px solid var(--line); border-radius: 6px; padding: 10px 12px; break-inside: avoid; }
.chart figcaption { font-weight: 600; margin-bottom: 6px; }
table.bars { width: 100%; border-collapse: collapse; }
table.bars th { text-align: left; font-weight: 400; white-space: nowrap; padding: 2px 8px 2px 0; width: 30%; }
table.bars td { padding: 2px 4px; }
td.bar { width: 55%; }
td.bar span { display: block; height: 14px; min-width: 1px; background: var(--bar); border-radius: 2px;
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
#chart-tagged tr:nth-child(1) td.bar span { background: var(--tagged); }
#chart-tagged tr:nth-child(2) td.bar span { background: var(--untagged); }
#chart-tagged tr:nth-child(3) td.bar span { background: var(--failed); }
.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.share { color: var(--muted); }
.controls { display: flex; flex-wrap: wrap; gap: 8px; align-items: center; margin-bottom: 8px; }
.controls input { flex: 1 1 260px; padding: 4px 8px; font: inherit; }
.controls select { padding: 4px; font: inherit; }
.controls output { color: var(--muted); }
.scroller { max-height: 70vh; overflow: auto; border: 1px solid var(--line); border-radius: 6px; }
#folders .scroller { max-height: 40vh; }
table.grid { width: 100%; border-collapse: collapse; table-layout: fixed; }
table.grid th { position: sticky; top: 0; background: var(--head); text-align: left; padding: 4px 8px;
  border-bottom: 1px solid var(--line); cursor: pointer; user-select: none; white-space: nowrap; z-index: 1; }
table.grid th.num { text-align: right; }
table.grid th[aria-sort=ascending]::after { content: " \25B2"; }
table.grid th[aria-sort=descending]::after { content: " \25BC"; }
table.grid td { padding: 0 8px; height: 25px; border-bottom: 1px solid var(--line); white-space: nowrap;
  overflow: hidden; text-overflow: ellipsis; }
table.grid tr.spacer td { padding: 0; border: 0; }
td.yes { color: var(--tagged); } td.no { color: var(--untagged); }
tr.unmet td.note { color: var(--untagged); font-weight: 600; }
tr.failed td { color: var(--failed); }
td.none, td.note { color: var(--muted); }
col.c-path { width: 46%; } col.c-tag { width: 8%; } col.c-ua { width: 11%; } col.c-a { width: 11%; }
col.c-folder { width: 40%; }
.print-note { display: none; color: var(--muted); }
.base { margin: 0 0 6px; color: var(--muted); font-family: ui-monospace, monospace; font-size: 13px; word-break: break-all; }
@media print {
  :root { font-size: 10pt; }
  body { max-width: none; padding: 0; }
  .controls input, .controls select { display: none; }
  .scroller { max-height: none; overflow: visible; border: 0; }
  table.grid th { position: static; }
  table.grid td { white-space: normal; height: auto; overflow: visible; word-break: break-all; }
  tr { break-inside: avoid; }
  .print-note { display: block; }
  a { text-decoration: none; }
}
)css";

// Each th's data-key names one of the script's key functions for that table; clicking a head whose
// key is unknown sorts nothing. The number of th cells sets the spacer rows' colspan. The select's
// option values must match the script's filter names. The report writer adds its unmet option by
// finding the exact text of the failed option, so that markup has to stay as written. The tbody
// elements start empty, and each output element receives the count of rows shown.
const char kPageTables[] = R"html(<section id="folders"><h2>Folders</h2><p class="base" id="folders-base"></p>
<div class="controls"><input type="search" id="folder-filter" placeholder="Filter folders" aria-label="Filter folders">
<output id="folders-shown"></output></div>
<div class="scroller" id="folders-scroller"><table class="grid" id="folders-table">
<colgroup><col class="c-folder"><col><col><col><col><col></colgroup>
<thead><tr><th data-key="folder">Folder</th><th class="num" data-key="files">Files</th>
<th class="num" data-key="tagged">Tagged</th><th class="num" data-key="pdfua">PDF/UA</th>
<th class="num" data-key="pdfa">PDF/A</th><th class="num" data-key="failed">Failed</th></tr></thead>
<tbody></tbody></table></div><p class="print-note" id="folders-print-note"></p></section>
<section id="files"><h2>Files</h2><p class="base" id="files-base"></p>
<div class="controls"><input type="search" id="file-filter" placeholder="Filter by path, declaration or reason" aria-label="Filter files">
<select id="file-kind" aria-label="Which files"><option value="all">All files</option><option value="tagged">Tagged</option>
<option value="untagged">Untagged</option><option value="pdfua">PDF/UA declared</option><option value="pdfa">PDF/A declared</option>
<option value="uanottagged">PDF/UA declared, not tagged</option><option value="failed">Failed</option></select><output id="files-shown"></output></div>
<div class="scroller" id="files-scroller"><table class="grid" id="files-table">
<colgroup><col class="c-path"><col class="c-tag"><col class="c-ua"><col class="c-a"><col></colgroup>
<thead><tr><th data-key="path">File</th><th data-key="tagged">Tagged</th><th data-key="pdfua">PDF/UA</th>
<th data-key="pdfa">PDF/A</th><th data-key="reason">Failure reason or note</th></tr></thead>
<tbody></tbody></table></div><p class="print-note" id="files-print-note"></p></section>
)html";

// Rows are drawn only around the visible part of each table, between two
// spacer rows that keep the scroll height; sorting and filtering reorder an
// index, never the data. The address's fragment sets the view:
// #filter=KIND&q=TEXT&sort=KEY:asc|desc&scroll=ROW&fsort=KEY:asc|desc&fq=TEXT
const char kPageScript[] = R"js(
(function () {
  'use strict';
  var ROW_HEIGHT = 26, OVERSCAN = 30, PRINT_LIMIT = 20000;
  function data(id) { return JSON.parse(document.getElementById(id).textContent); }
  function byId(id) { return document.getElementById(id); }
  function share(n, of) {
    if (!(of > 0)) return '\u2013';
    var percent = 100 * n / of;
    // Too small to show in tenths is still not none.
    return n > 0 && percent < 0.1 ? '<0.1%' : percent.toFixed(1) + '%';
  }
  function cell(tr, text, cls) {
    var td = document.createElement('td');
    td.textContent = text;
    if (cls) td.className = cls;
    tr.appendChild(td);
    return td;
  }
  function compare(a, b) { return a < b ? -1 : a > b ? 1 : 0; }

  function LazyTable(o) {
    var self = this;
    this.o = o;
    this.order = [];
    for (var i = 0; i < o.rows.length; i++) this.order.push(i);
    this.view = this.order;
    this.sortKey = null;
    this.sortDir = 1;
    this.predicate = null;
    this.heads = Array.prototype.slice.call(o.table.querySelectorAll('th'));
    this.body = o.table.querySelector('tbody');
    this.columns = this.heads.length;
    var queued = false;
    o.scroller.addEventListener('scroll', function () {
      if (queued) return;
      queued = true;
      requestAnimationFrame(function () { queued = false; self.render(); });
    });
    this.heads.forEach(function (th) {
      th.addEventListener('click', function () {
        var key = th.getAttribute('data-key');
        self.sort(key, self.sortKey === key ? -self.sortDir : 1);
        self.render();
      });
    });
  }
  LazyTable.prototype.sort = function (key, dir) {
    var known = this.o.keys;
    if (!Object.prototype.hasOwnProperty.call(known, key)) return;
    var rows = this.o.rows, keyOf = known[key];
    this.sortKey = key;
    this.sortDir = dir;
    var keys = rows.map(keyOf);
    // Stable: equal keys keep the run's order.
    this.order.sort(function (a, b) { return dir * compare(keys[a], keys[b]) || a - b; });
    this.heads.forEach(function (th) {
      var k = th.getAttribute('data-key');
      if (k === key) th.setAttribute('aria-sort', dir > 0 ? 'ascending' : 'descending');
      else th.removeAttribute('aria-sort');
    });
    this.filter(this.predicate);
  };
  LazyTable.prototype.filter = function (predicate) {
    var rows = this.o.rows;
    this.predicate = predicate;
    this.view = predicate ? this.order.filter(function (i) { return predicate(rows[i], i); }) : this.order;
    this.o.shown.textContent = 'Showing ' + this.view.length + ' of ' + rows.length + ' ' + this.o.noun;
    this.o.scroller.scrollTop = 0;
  };
  LazyTable.prototype.render = function (all) {
    var n = this.view.length, first, last;
    if (all) {
      first = 0;
      last = Math.min(n, PRINT_LIMIT);
    } else {
      // Before its first rows the scroller is as short as its head: draw
      // for the tallest it can grow to, the window's height.
      var top = this.o.scroller.scrollTop;
      var height = Math.max(this.o.scroller.clientHeight, window.innerHeight || 0, 800);
      first = Math.max(0, Math.floor(top / ROW_HEIGHT) - OVERSCAN);
      last = Math.min(n, Math.ceil((top + height) / ROW_HEIGHT) + OVERSCAN);
    }
    var fragment = document.createDocumentFragment();
    fragment.appendChild(this.spacer(first * ROW_HEIGHT));
    for (var i = first; i < last; i++) {
      var tr = document.createElement('tr');
      tr.setAttribute('data-row', this.view[i]);
      this.o.draw(tr, this.o.rows[this.view[i]]);
      fragment.appendChild(tr);
    }
    fragment.appendChild(this.spacer(all ? 0 : (n - last) * ROW_HEIGHT));
    this.body.replaceChildren(fragment);
    this.o.note.textContent = all && n > last ? 'The first ' + last + ' of ' + n + ' ' + this.o.noun +
        ' are printed; narrow the filter to print others.' : '';
  };
  LazyTable.prototype.spacer = function (height) {
    var tr = document.createElement('tr'), td = document.createElement('td');
    tr.className = 'spacer';
    td.colSpan = this.columns;
    td.style.height = height + 'px';
    tr.appendChild(td);
    return tr;
  };
  LazyTable.prototype.scrollToRow = function (row) {
    // The spacers give the height to scroll in; then draw what came into view.
    this.render();
    this.o.scroller.scrollTop = row * ROW_HEIGHT;
    this.render();
  };

  // [path, tagged 1/0/-1 (no answers), PDF/UA, PDF/A, reason, repaired 1/0,
  //  PDF/UA declared by an untagged file], and with requirements the names of
  // those unmet (null: not judged)
  var files = data('verilune-files');
  // [folder, files, tagged, PDF/UA, PDF/A, failed]
  var folders = data('verilune-folders');
  var lowered = null;

  // Paths are shown below the folder all files share, so names stay in view.
  function commonFolder(paths) {
    if (!paths.length) return '';
    var prefix = paths[0];
    for (var i = 1; i < paths.length && prefix; i++) {
      var p = paths[i], n = 0, max = Math.min(prefix.length, p.length);
      while (n < max && prefix.charCodeAt(n) === p.charCodeAt(n)) n++;
      prefix = prefix.slice(0, n);
    }
    var cut = Math.max(prefix.lastIndexOf('/'), prefix.lastIndexOf('\\'));
    var folder = cut >= 0 ? prefix.slice(0, cut + 1) : '';
    // A root alone ("/", "C:\", "\\") is no folder to show paths below:
    // they would lose the separator that makes them absolute.
    return /^([A-Za-z]:)?[\\\/]*$/.test(folder) ? '' : folder;
  }
  var base = commonFolder(files.map(function (r) { return r[0]; }));
  function unmet(r) { return r[7] ? r[7] : []; }
  // What the last column says of a file that has answers.
  function note(r) {
    var notes = [];
    if (unmet(r).length) notes.push('does not meet ' + unmet(r).join(', '));
    if (r[6]) notes.push(r[6] + ' declared, not tagged');
    if (r[5]) notes.push('repaired');
    return notes.join(' \u00b7 ');
  }
  function shown(path) {
    if (!base) return path;
    return path.length >= base.length ? path.slice(base.length) || '.' : '.';
  }
  ['files-base', 'folders-base'].forEach(function (id) {
    byId(id).textContent = base ? 'Paths below ' + base : '';
  });

  var fileTable = new LazyTable({
    rows: files, table: byId('files-table'), scroller: byId('files-scroller'), shown: byId('files-shown'),
    note: byId('files-print-note'), noun: 'files',
    keys: {
      path: function (r) { return r[0]; },
      tagged: function (r) { return r[1]; },
      pdfua: function (r) { return r[2] === null ? '' : r[2]; },
      pdfa: function (r) { return r[3] === null ? '' : r[3]; },
      reason: function (r) { return r[4] === null ? note(r) : r[4]; }
    },
    draw: function (tr, r) {
      cell(tr, shown(r[0]), 'path').title = r[0];
      if (r[1] < 0) {
        tr.className = 'failed';
        cell(tr, '\u2013');
        cell(tr, '\u2013');
        cell(tr, '\u2013');
        cell(tr, r[4]).title = r[4];
        return;
      }
      cell(tr, r[1] ? 'Yes' : 'No', r[1] ? 'yes' : 'no');
      cell(tr, r[2] === null ? 'No' : r[2], r[2] === null ? 'none' : '');
      cell(tr, r[3] === null ? 'No' : r[3], r[3] === null ? 'none' : '');
      if (unmet(r).length) tr.className = 'unmet';
      cell(tr, note(r), 'note').title = note(r);
    }
  });

  function opened(r) { return r[1] - r[5]; }
  var folderTable = new LazyTable({
    rows: folders, table: byId('folders-table'), scroller: byId('folders-scroller'), shown: byId('folders-shown'),
    note: byId('folders-print-note'), noun: 'folders',
    keys: {
      folder: function (r) { return r[0]; },
      files: function (r) { return r[1]; },
      tagged: function (r) { return r[1] ? r[2] / r[1] : 0; },
      pdfua: function (r) { return opened(r) ? r[3] / opened(r) : 0; },
      pdfa: function (r) { return opened(r) ? r[4] / opened(r) : 0; },
      failed: function (r) { return r[1] ? r[5] / r[1] : 0; }
    },
    draw: function (tr, r) {
      cell(tr, shown(r[0]), 'path').title = r[0];
      cell(tr, String(r[1]), 'num');
      cell(tr, r[2] + ' (' + share(r[2], r[1]) + ')', 'num');
      // Declarations are shares of the files that opened.
      cell(tr, r[3] + ' (' + share(r[3], opened(r)) + ')', 'num');
      cell(tr, r[4] + ' (' + share(r[4], opened(r)) + ')', 'num');
      cell(tr, r[5] + ' (' + share(r[5], r[1]) + ')', 'num');
    }
  });

  var kinds = {
    all: null,
    tagged: function (r) { return r[1] === 1; },
    untagged: function (r) { return r[1] === 0; },
    pdfua: function (r) { return r[2] !== null; },
    pdfa: function (r) { return r[3] !== null; },
    uanottagged: function (r) { return !!r[6]; },
    failed: function (r) { return r[1] < 0; },
    unmet: function (r) { return unmet(r).length > 0; }
  };
  function filePredicate() {
    var kind = kinds[byId('file-kind').value] || null;
    var q = byId('file-filter').value.trim().toLowerCase();
    if (!q) return kind;
    if (!lowered) lowered = files.map(function (r) { return (r.slice(0, 5).join('\u0001') + '\u0001' + note(r)).toLowerCase(); });
    return function (r, i) { return (!kind || kind(r)) && lowered[i].indexOf(q) >= 0; };
  }
  function applyFileFilter() { fileTable.filter(filePredicate()); fileTable.render(); }
  function applyFolderFilter() {
    var q = byId('folder-filter').value.trim().toLowerCase();
    folderTable.filter(q ? function (r) { return r[0].toLowerCase().indexOf(q) >= 0; } : null);
    folderTable.render();
  }
  function debounce(f) {
    var timer = 0;
    return function () { clearTimeout(timer); timer = setTimeout(f, 150); };
  }
  byId('file-filter').addEventListener('input', debounce(applyFileFilter));
  byId('file-kind').addEventListener('change', applyFileFilter);
  byId('folder-filter').addEventListener('input', debounce(applyFolderFilter));

  function fromFragment(event) {
    // What does not parse is ignored: a link is no reason for an empty page.
    var p = Object.create(null);
    location.hash.replace(/^#/, '').split('&').forEach(function (pair) {
      var at = pair.indexOf('=');
      if (at <= 0) return;
      try {
        p[decodeURIComponent(pair.slice(0, at))] = decodeURIComponent(pair.slice(at + 1));
      } catch (e) {}
    });
    byId('file-kind').value = Object.prototype.hasOwnProperty.call(kinds, p.filter) ? p.filter : 'all';
    byId('file-filter').value = p.q || '';
    byId('folder-filter').value = p.fq || '';
    var s = (p.sort || '').split(':');
    if (s[0]) fileTable.sort(s[0], s[1] === 'desc' ? -1 : 1);
    var f = (p.fsort || '').split(':');
    if (f[0]) folderTable.sort(f[0], f[1] === 'desc' ? -1 : 1);
    fileTable.filter(filePredicate());
    folderTable.filter(null);
    applyFolderFilter();
    if (p.scroll) fileTable.scrollToRow(parseInt(p.scroll, 10) || 0);
    else fileTable.render();
    // A link in the summary was followed: show what it lists.
    if (event && p.filter) byId('files').scrollIntoView();
  }
  window.addEventListener('hashchange', fromFragment);
  window.addEventListener('resize', function () { fileTable.render(); folderTable.render(); });
  window.addEventListener('beforeprint', function () { fileTable.render(true); folderTable.render(true); });
  window.addEventListener('afterprint', function () { fileTable.render(); folderTable.render(); });
  fromFragment();
  document.documentElement.setAttribute('data-ready', 'yes');
  // How long the page took from navigation to its first tables, for the benchmark.
  document.documentElement.setAttribute('data-ready-ms', String(Math.round(performance.now())));
})();
)js";

}  // namespace reports
