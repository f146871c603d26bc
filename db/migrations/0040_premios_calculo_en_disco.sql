-- The settlement's working table on disk: as a MEMORY table it held at most max_heap_table_size (16 MB,
-- about 20,000 winning lines at its fixed-width rows), and the settlement of a popular result on a
-- full day failed with "The table 'premios_calculo' is full". Aria keeps what the MEMORY table gave:
-- locked as a whole for the statement that settles (two settlements never wait on each other's row
-- gaps in it), outside the transaction, nothing of it kept beyond the settlement that wrote it.
ALTER TABLE premios_calculo ENGINE=Aria;
