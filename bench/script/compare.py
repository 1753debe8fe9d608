"""Runs the script workloads through our engine, Debian's CPython and Debian's Lua 5.4
and prints, per workload, two figures for each interpreter and their ratios:

  cpu   user + system CPU seconds of the process (from wait4's rusage, microsecond
        resolution), minus the same for an empty program: start-up left out
  wall  whole-process elapsed time minus the elapsed time of an empty program

Every run is repeated, interleaved with the other interpreters' runs, and the best one
counts, so other work on the machine disturbs the figures less. Ratios are our time divided by theirs: at most 1.0 means we took no
longer. All three must print the same result line.

  compare.py CLI PYTHON LUA WORKLOAD_DIR RUNS [workload...]
"""
import os
import subprocess
import sys
import tempfile
import time


def run_once(argv):
    """(wall seconds, cpu seconds, stdout) of one run; raises on failure."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        text = out.read().decode(errors="replace")
        if proc.returncode != 0:
            raise RuntimeError(f"{argv[0]} exited {proc.returncode}: {err.read().decode(errors='replace')[:200]}")
        return wall, usage.ru_utime + usage.ru_stime, text


def main():
    cli, python, lua, wdir, runs = sys.argv[1:6]
    runs = int(runs)
    workloads = sys.argv[6:] or sorted(f[:-4] for f in os.listdir(wdir) if f.endswith(".vbs"))
    interpreters = {
        "ours": lambda name: [cli, "script", name + ".vbs"],
        "python": lambda name: [python, name + ".py"],
        "lua": lambda name: [lua, name + ".lua"],
    }
    status = 0
    # Runs are interleaved (each interpreter's empty program, then its workload, in turn)
    # so that a burst of other work on the machine hits all three alike; the best of all
    # runs counts, start-up included.
    base = {k: [1e9, 1e9] for k in interpreters}
    raw = {}
    with tempfile.TemporaryDirectory() as tmp:
        empty = os.path.join(tmp, "empty")
        for ext in ("vbs", "py", "lua"):
            open(empty + "." + ext, "w").close()
        for w in workloads:
            best_of = {k: [1e9, 1e9, ""] for k in interpreters}
            try:
                for _ in range(runs):
                    for k, f in interpreters.items():
                        ew, ec, _ = run_once(f(empty))
                        base[k] = [min(base[k][0], ew), min(base[k][1], ec)]
                        wall, cpu, text = run_once(f(os.path.join(wdir, w)))
                        b = best_of[k]
                        best_of[k] = [min(b[0], wall), min(b[1], cpu), text]
            except RuntimeError as e:
                raw[w] = str(e)
                continue
            raw[w] = best_of
    print("start-up (empty program, best run): " +
          ", ".join("%s %.1f ms wall %.1f ms cpu" % (k, w * 1000, c * 1000) for k, (w, c) in base.items()))
    gap = (base["ours"][0] - base["lua"][0]) * 1000
    print("start-up, ours minus lua5.4: %.1f ms wall (target: at most 5 ms)" % gap)
    print()
    head = "%-8s %8s %8s %8s  %8s %8s  %8s %8s  %8s %8s  %s"
    print(head % ("", "ours", "python", "lua", "ours/py", "ours/lua", "ours", "python", "ours/py", "ours/lua", ""))
    print(head % ("workload", "cpu s", "cpu s", "cpu s", "cpu", "cpu", "wall s", "wall s", "wall", "wall", "check"))
    for w in workloads:
        if isinstance(raw[w], str):
            print("%-8s FAIL %s" % (w, raw[w]))
            status = 1
            continue
        res = {k: (max(v[0] - base[k][0], 1e-3), max(v[1] - base[k][1], 1e-3), v[2]) for k, v in raw[w].items()}
        check = "same"
        if not (res["ours"][2] == res["python"][2] == res["lua"][2]):
            check = "DIFFERENT: " + " | ".join(repr(r[2][:60]) for r in res.values())
            status = 1
        o, p, l = res["ours"], res["python"], res["lua"]
        print("%-8s %8.3f %8.3f %8.3f  %8.2f %8.2f  %8.3f %8.3f  %8.2f %8.2f  %s" %
              (w, o[1], p[1], l[1], o[1] / p[1], o[1] / l[1], o[0], p[0], o[0] / p[0], o[0] / l[0], check))
    print()
    print("Ratios are our time over theirs: 1.0 or less means we took no longer.")
    return status


if __name__ == "__main__":
    sys.exit(main())
