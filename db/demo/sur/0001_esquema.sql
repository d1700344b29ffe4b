-- The second demo branch "SUR" and its schema.
SELECT interno.fcreaesquemasucursal('sur');
