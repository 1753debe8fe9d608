# Array sorting: a recursive quicksort over 100 000 pseudo-random integers.


def quick_sort(arr, lo, hi):
    i = lo
    j = hi
    p = arr[(lo + hi) // 2]
    while i <= j:
        while arr[i] < p:
            i = i + 1
        while arr[j] > p:
            j = j - 1
        if i <= j:
            t = arr[i]
            arr[i] = arr[j]
            arr[j] = t
            i = i + 1
            j = j - 1
    if lo < j:
        quick_sort(arr, lo, j)
    if i < hi:
        quick_sort(arr, i, hi)


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    n = 100000
    a = [0] * n
    seed = 12345
    for i in range(n):
        seed = (seed * 1103 + 12345) % 1048576
        a[i] = seed
    quick_sort(a, 0, n - 1)
    bad = 0
    for i in range(1, n):
        if a[i - 1] > a[i]:
            bad = bad + 1
    print(a[0], a[n // 2], a[n - 1], bad)


main()
